/*
 * Play sets _played before it starts anything, so with _playOnce on, a second call during the
 * delay does nothing; with it off, each call replays and queues another destroy.
 */
#include "World/AnimatedObject.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"

void AnimatedObject::Visit(mg::FieldVisitor& v) {
    v("_trigger", _trigger);
    v("_audioClips", _audioClips);
    v("_playOnce", _playOnce);
    v.State("_played", _played);
}

void AnimatedObject::Awake() {
    _monoHelper.Init(gameObject());
}

void AnimatedObject::Play() {
    if (_playOnce && _played) return;
    _played = true;
    _monoHelper.PlayAnimation(_trigger);
    for (auto& clip : _audioClips)
        _monoHelper.PlayOneShotAudio(clip);
    mg::Ref<mg::GameObject> self(&gameObject());
    StartRoutine(MonoHelper::Delay([self] { mg::Destroy(self.Get()); }, 2.5f));
}
