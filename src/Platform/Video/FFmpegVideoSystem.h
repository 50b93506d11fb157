#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Video/VideoSystem.h"

namespace mg {

/// The picture a video shows now: RGBA, top row first.
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// Changes with every new picture, so a renderer uploads only when it must.
    std::uint64_t serial = 0;
};

/// The desktop's video system: keeps the base class's clock (so the end of playback comes at
/// the same moment as headless) and decodes, with FFmpeg, the picture for each player's time.
/// The sound track is decoded whole when the clip opens and played through the audio output.
class FFmpegVideoSystem : public VideoSystem {
public:
    FFmpegVideoSystem();
    ~FFmpegVideoSystem() override;

    void OnOpened(VideoPlayer& player) override;
    void Animate(float dt) override;
    void OnSceneUnloading(Scene& scene) override;

    /// The picture to draw for `player`: null before its first picture and once it is stopped.
    /// Stays on the last picture after the end until the player is stopped or goes away.
    const VideoFrame* FrameOf(const VideoPlayer& player) const;
    /// Players with an open decoder.
    std::size_t openStreams() const { return _streams.size(); }
    /// The player's sound track has started on the audio output.
    bool SoundStarted(const VideoPlayer& player) const;

private:
    struct Stream;
    void OpenStream(VideoPlayer& player);
    void Close(const VideoPlayer* player);

    std::map<const VideoPlayer*, std::unique_ptr<Stream>> _streams;
};

}  // namespace mg
