/*
 * Issues voice ids and tracks them without rendering; of the listener it keeps the position and
 * ignores the rotation.
 */
#include "Platform/Audio/HeadlessAudioOutput.h"

namespace mg {

AudioOutput::VoiceId HeadlessAudioOutput::Start(const AudioClipHandle&, double, const AudioVoiceParams&) {
    ++_started;
    VoiceId id = _next++;
    _active.insert(id);
    return id;
}

void HeadlessAudioOutput::SetListener(const Vector3& position, const Quaternion&) {
    _listener = position;
}

}  // namespace mg
