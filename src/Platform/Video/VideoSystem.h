#pragma once

#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"

namespace mg {

class VideoPlayer;

/// Advances every playing video by real time. The desktop host subclasses it to decode
/// frames; the headless form only keeps time.
class VideoSystem : public EngineSystem {
public:
    static VideoSystem* Current();

    void Add(VideoPlayer& player);
    void Remove(VideoPlayer& player);
    /// A clip was opened; decoders start here.
    virtual void OnOpened(VideoPlayer&) {}
    void Animate(float) override;

protected:
    std::vector<Ref<VideoPlayer>> _players;
};

}  // namespace mg
