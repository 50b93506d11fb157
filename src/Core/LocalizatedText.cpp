/*
 * Exposes both texts to the field visitor and picks one by the current language when read.
 */
#include "Core/LocalizatedText.h"

#include "Core/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void LocalizatedText::Visit(mg::FieldVisitor& v) {
    v("_textEn", _textEn);
    v("_textRu", _textRu);
}

std::string LocalizatedText::ToString() const {
    return Localization::IsEnglish() ? _textEn : _textRu;
}
