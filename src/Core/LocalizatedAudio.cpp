/*
 * Picks the clip on each call, so a language change shows at the next read.
 */
#include "Core/LocalizatedAudio.h"

#include "Core/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void LocalizatedAudio::Visit(mg::FieldVisitor& v) {
    v("_en", _en);
    v("_ru", _ru);
}

const mg::AudioClipHandle& LocalizatedAudio::Audio() const {
    return Localization::IsEnglish() ? _en : _ru;
}
