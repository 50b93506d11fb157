/*
 * Picks one of two scene-supplied audio clips by the current language, on each call.
 */
#include "Menu/LocalizatedAudio.h"

#include "Menu/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void LocalizatedAudio::Visit(mg::FieldVisitor& v) {
    v("_en", _en);
    v("_ru", _ru);
}

const mg::AudioClipHandle& LocalizatedAudio::Audio() const {
    return Localization::IsEnglish() ? _en : _ru;
}
