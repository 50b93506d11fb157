/*
 * Plays one clip when a collider tagged Player enters or when a scene event calls Play by name;
 * both ways share _played, so _playOnce limits them together.
 */
#include "World/AudioTrigger.h"

#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"

void AudioTrigger::Visit(mg::FieldVisitor& v) {
    v("_audioClip", _audioClip);
    v("_playOnce", _playOnce);
    v.State("_played", _played);
}

void AudioTrigger::Awake() {
    _monoHelper.Init(gameObject());
}

void AudioTrigger::OnTriggerEnter(mg::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Play();
}

void AudioTrigger::Play() {
    if (_playOnce && _played) return;
    _played = true;
    _monoHelper.PlayAudio(_audioClip);
}

bool AudioTrigger::ReceiveSceneCall(std::string_view method, const std::string&) {
    // False reports that the name was not handled.
    if (method != "Play") return false;
    Play();
    return true;
}
