#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Animator;
class FilmGrain;
class GameObject;
class Vignette;
}  // namespace mg

/// The play screen's full-screen overlays: the film grain that shakes while the player is
/// frightened, and the eyelids that close at death and open on waking up.
class EffectUIController : public mg::Component {
    MG_COMPONENT(EffectUIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Show();
    void Hide();
    /// Eyelid speed changes at once; "Sleep" (or "UnSleep") fires `delay` game seconds later.
    void EyeAnim(bool sleep, float speed, float delay);
    /// Swings the grain between about -6 and +6, a full swing every 2 seconds.
    void StartFearEffect();
    void StopFearEffect();

    bool FearEffectRunning() const { return _fearEffectRoutine != 0 && IsRoutineRunning(_fearEffectRoutine); }
    mg::FilmGrain* Grain() const { return _noiseAndGrain.Get(); }

private:
    mg::Routine FearEffect();
    mg::Routine EyeAnimLater(bool sleep, float delay);
    void FireEyeTrigger(bool sleep);

    mg::Ref<mg::Animator> _eyeAnimation;
    mg::Ref<mg::FilmGrain> _noiseAndGrain;
    mg::Ref<mg::Vignette> _vignette;
    mg::Ref<mg::GameObject> _screen;
    mg::RoutineId _fearEffectRoutine = 0;
};
