/*
 * Keeps a run's recorder in step with the runtime and writes its replay to disk. The constructor
 * stores the profile and hooks into the runtime, Started adds the play mode, and each frame is
 * then bracketed by BeforeFrame and AfterFrame. Saves rewrite the whole replay so far.
 */
#include "App/GameRecording.h"

#include "App/GameReplay.h"
#include "App/GameRuntime.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Files/Files.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Replay/ReplayFile.h"

namespace {

// A minute of frames at 60 a second: what a crash can cost of a recording.
constexpr std::size_t kSaveEveryFrames = 3600;

}  // namespace

GameRecording::GameRecording(GameRuntime& runtime, std::filesystem::path file)
    : _runtime(runtime),
      _file(std::move(file)),
      _recorder(runtime.engine().GetSystem<mg::InputSystem>(), GameReplay::Version(), runtime.options().seed,
                runtime.options().startScene,
                {runtime.options().screenWidth, runtime.options().screenHeight}) {
    GameReplay::WriteProfile(_recorder.replay());
    // A death's killer, as the analytics names it, is what a replay must end on as well.
    _deaths = mg::AnalyticsClient::OnEventSent().Subscribe([this](const mg::AnalyticsEvent& e) {
        // The killer is the text after the last colon, so EnemyCaught:A:B is kept as B, with the
        // current frame's number.
        if (e.eventId.rfind("EnemyCaught:", 0) == 0)
            GameReplay::WriteDeath(_recorder.replay(), mg::Time::frameCount(),
                                   e.eventId.substr(e.eventId.rfind(':') + 1));
    });
    _runtime.SetRecording(this);
}

// Unhooks from the runtime first, so no frame reaches a recorder that has stopped. A failed save
// is only logged.
GameRecording::~GameRecording() {
    _runtime.SetRecording(nullptr);
    _recorder.Stop();
    std::string error;
    if (!Save(&error)) mg::Log::Warning("Replay not saved: " + error);
}

std::unique_ptr<GameRecording> GameRecording::ForNewRun(GameRuntime& runtime) {
    std::string error;
    if (!mg::Files::EnsureDirectory(GameReplay::Folder(), &error)) {
        mg::Log::Warning("Replays: " + error);
        return nullptr;
    }
    // Leaves one place free, so the new file brings the folder back up to kKept.
    GameReplay::KeepNewest(GameReplay::kKept - 1);
    return std::make_unique<GameRecording>(runtime, GameReplay::NewFile());
}

void GameRecording::Started() {
    GameReplay::WritePlayMode(_recorder.replay());
}

bool GameRecording::Save(std::string* error) {
    return mg::ReplayFile::Write(_file, _recorder.replay(), error);
}

void GameRecording::AfterFrame(std::uint32_t stateHash) {
    _recorder.EndFrame(stateHash);
    // Saves at frames 3600, 7200 and so on; after a failure the next try comes 3600 frames later.
    if (_recorder.replay().frames.size() % kSaveEveryFrames == 0) {
        std::string error;
        if (!Save(&error)) mg::Log::Warning("Replay not saved: " + error);
    }
}
