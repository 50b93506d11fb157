#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Ref.h"
#include "World/AnimatedObject.h"

class Ghost;

/// A short apparition: its ghosts show up together with its sounds and fade away after the
/// scene time. A scene tied to a saved chapter key vanishes for good once that chapter is done.
class GhostSceneController : public AnimatedObject {
    MG_COMPONENT(GhostSceneController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void Play() override;
    void Stop();

    const std::vector<mg::Ref<Ghost>>& Ghosts() const { return _ghosts; }

private:
    mg::Routine SceneTimer();
    mg::Routine FadeAudio(float seconds);

    std::vector<mg::Ref<Ghost>> _ghosts;
    float _sceneTime = 4.f;
    /// "All", or the preference key of the chapter after which the scene is gone.
    std::string _useInChapter = "All";
};
