#pragma once

#include "Platform/Audio/AudioClip.h"

namespace mg {
class FieldVisitor;
}

/// A voice line in English and Russian; reads as the clip of the current language. Either
/// may be null when the scene data gives none.
class LocalizatedAudio {
public:
    LocalizatedAudio() = default;
    LocalizatedAudio(mg::AudioClipHandle en, mg::AudioClipHandle ru)
        : _en(std::move(en)), _ru(std::move(ru)) {}

    void Visit(mg::FieldVisitor& v);
    /// The clip of the current language.
    const mg::AudioClipHandle& Audio() const;
    const mg::AudioClipHandle& EnAudio() const { return _en; }
    const mg::AudioClipHandle& RuAudio() const { return _ru; }
    bool empty() const { return !_en && !_ru; }

private:
    mg::AudioClipHandle _en;
    mg::AudioClipHandle _ru;
};
