/*
 * Plays a sound, uses the door without noise and lights a lamp for 2 s, when a collider tagged
 * Player enters or a scene event calls Play. The door and the light are each optional.
 */
#include "World/LightOffDorClose.h"

#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/InvolveComponent.h"

void LightOffDorClose::Visit(mg::FieldVisitor& v) {
    v("_audioClip", _audioClip);
    v("_light", _light);
    v("_door", _door);
    v("_playOnce", _playOnce);
    v.State("_played", _played);
}

void LightOffDorClose::Awake() {
    _monoHelper.Init(gameObject());
}

void LightOffDorClose::OnTriggerEnter(mg::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Play();
}

void LightOffDorClose::Play() {
    // _played is set on each run but blocks a further one only while _playOnce is on.
    if (_playOnce && _played) return;
    _played = true;
    _monoHelper.PlayAudio(_audioClip);
    if (auto* door = _door.Get()) door->Involve(false, nullptr);
    if (auto* light = _light.Get()) {
        light->SetActive(true);
        // The routine holds its own reference and looks the light up again after the delay, as it
        // may be gone by then.
        mg::Ref<mg::GameObject> lightRef = _light;
        StartRoutine(MonoHelper::Delay(
            [lightRef] {
                if (auto* l = lightRef.Get()) l->SetActive(false);
            },
            2.f));
    }
}

bool LightOffDorClose::ReceiveSceneCall(std::string_view method, const std::string&) {
    if (method != "Play") return false;
    Play();
    return true;
}
