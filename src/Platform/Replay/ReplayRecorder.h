#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Replay/Replay.h"

namespace mg {

class InputSystem;

/// Records a run as it is played: every feed the host makes between frames, the host's own
/// commands, each frame's delta and wall-clock reading, and a state hash after each frame. While
/// it records, the wall clock holds still within a frame, so what the game read can be read again.
class ReplayRecorder {
public:
    /// Starts recording: the wall clock is held at the start and the host's feeds to `input` (may be
    /// null) are captured from here on. Call before the game's first scene loads.
    ReplayRecorder(InputSystem* input, std::string gameVersion, std::uint64_t seed, std::string startScene,
                   Vector2 screenSize);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The recording so far (the game adds its header here).
    Replay& replay() { return _replay; }
    const Replay& replay() const { return _replay; }

    /// The host's screen is this size now; a change becomes an input of the next frame.
    void NoteScreenSize(Vector2 size);
    /// The host starts a command of its own (a key that presses a button, a driver command).
    void BeginCommand();
    /// The command ends. One that ran no frame is kept as `text`, and what it fed is dropped (it
    /// feeds the same again when replayed); one that ran frames was recorded by them.
    void EndCommand(const std::string& text);

    /// Before a frame of `delta` seconds: takes the inputs fed since the last one and holds the
    /// wall clock at the device's time. A run longer than a replay keeps (ReplayFile's limits) stops
    /// being recorded here, with a warning.
    void BeginFrame(float delta);
    /// After the frame: its state hash.
    void EndFrame(std::uint32_t stateHash);

    /// Ends the capture and releases the clock; the recording stays readable.
    void Stop();

private:
    struct Mark {
        std::size_t pending;
        std::size_t frames;
    };

    Replay _replay;
    InputSystem* _input;
    std::vector<InputEvent> _pending;
    std::vector<Mark> _commands;
    Vector2 _screen;
    std::size_t _inputs = 0;
    bool _stopped = false;
};

}  // namespace mg
