#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Video/VideoPlayer.h"

/// The first thing that runs: starts the services, waits for the splash video, opens the menu.
class ApplicationStartPoint : public mg::Component {
    MG_COMPONENT(ApplicationStartPoint)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    bool isSplashScreenEnded() const { return _isSplashScreenEnded; }

private:
    mg::Routine StartUp();
    void EndReached(mg::VideoPlayer& player);

    mg::Ref<mg::VideoPlayer> _splashScreenVideo;
    bool _isSplashScreenEnded = false;
    mg::Subscription _videoEnd;
};
