/*
 * Builds a Replay while the game runs. Captured feeds, screen changes and host commands gather in
 * _pending in the order they happen; BeginFrame moves them into a new frame with its delta and
 * clock reading, and EndFrame writes the hash into that same frame. Once Stop has run, later calls
 * add nothing to the recording.
 */
#include "Platform/Replay/ReplayRecorder.h"

#include <chrono>

#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Replay/ReplayFile.h"

namespace mg {
namespace {

// Floor rounds toward the past on both sides of the epoch: -1.5 microseconds becomes -2, where a
// cast would give -1.
std::int64_t EpochMicros(WallClock::TimePoint t) {
    return std::chrono::floor<std::chrono::microseconds>(t.time_since_epoch()).count();
}

WallClock::TimePoint FromEpochMicros(std::int64_t us) {
    return WallClock::TimePoint(
        std::chrono::duration_cast<WallClock::Clock::duration>(std::chrono::microseconds(us)));
}

}  // namespace

ReplayRecorder::ReplayRecorder(InputSystem* input, std::string gameVersion, std::uint64_t seed,
                               std::string startScene, Vector2 screenSize)
    : _input(input), _screen(screenSize) {
    _replay.gameVersion = std::move(gameVersion);
    _replay.seed = seed;
    _replay.startScene = std::move(startScene);
    _replay.screenWidth = screenSize.x;
    _replay.screenHeight = screenSize.y;
    _replay.startEpochMicros = EpochMicros(WallClock::DeviceNow());
    // Whole microseconds, as the file keeps them: the run reads what its replay will read.
    WallClock::Hold(FromEpochMicros(_replay.startEpochMicros));
    if (_input) _input->SetCapture(&_pending);
}

ReplayRecorder::~ReplayRecorder() {
    Stop();
}

// The body runs once, so the destructor does not release the clock again after an earlier Stop.
void ReplayRecorder::Stop() {
    if (_stopped) return;
    _stopped = true;
    if (_input) _input->SetCapture(nullptr);
    WallClock::Release();
}

void ReplayRecorder::NoteScreenSize(Vector2 size) {
    if (_stopped || size == _screen) return;
    _screen = size;
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenSize;
    e.position = size;
    _pending.push_back(std::move(e));
}

// Open commands form a stack, so they may nest. Each mark keeps how many inputs and frames existed
// when its command began.
void ReplayRecorder::BeginCommand() {
    _commands.push_back({_pending.size(), _replay.frames.size()});
}

void ReplayRecorder::EndCommand(const std::string& text) {
    if (_commands.empty()) return;
    Mark mark = _commands.back();
    _commands.pop_back();
    // A changed frame count means the command's inputs already sit in recorded frames; keeping its
    // text as well would play them twice.
    if (_stopped || _replay.frames.size() != mark.frames) return;
    // With 2 inputs pending at the start and 5 now, the last 3 are cut and the command's text
    // takes their place.
    if (mark.pending <= _pending.size()) _pending.resize(mark.pending);
    InputEvent e;
    e.kind = InputEvent::Kind::Command;
    e.name = text;
    _pending.push_back(std::move(e));
}

void ReplayRecorder::BeginFrame(float delta) {
    if (_stopped) return;
    // Past what a replay keeps, the recording ends here and stays readable up to this frame.
    if (_replay.frames.size() >= ReplayFile::kMaxFrames || _pending.size() > ReplayFile::kMaxFrameInputs ||
        _inputs + _pending.size() > ReplayFile::kMaxInputs) {
        Log::Warning("Replay: the recording ends at frame " + std::to_string(_replay.frames.size()) +
                     ", as long a replay as is kept");
        Stop();
        return;
    }
    _inputs += _pending.size();
    ReplayFrame f;
    f.delta = delta;
    // One reading, cut to microseconds, gives both the stored offset and the held time, so start
    // plus offset rebuilds exactly what the game saw.
    const std::int64_t now = EpochMicros(WallClock::DeviceNow());
    f.wallMicros = now - _replay.startEpochMicros;
    WallClock::Hold(FromEpochMicros(now));
    f.events = std::move(_pending);
    // A moved-from vector is valid but not promised to be empty.
    _pending.clear();
    // Marks of commands still open point into the list just handed over: they ran a frame now.
    for (Mark& m : _commands)
        m.pending = 0;
    _replay.frames.push_back(std::move(f));
}

void ReplayRecorder::EndFrame(std::uint32_t stateHash) {
    if (_stopped || _replay.frames.empty()) return;
    _replay.frames.back().stateHash = stateHash;
}

}  // namespace mg
