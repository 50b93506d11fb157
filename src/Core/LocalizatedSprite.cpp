/*
 * Exposes both paths to the field visitor and asks Localization again on each Sprite() call,
 * caching nothing.
 */
#include "Core/LocalizatedSprite.h"

#include "Core/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void LocalizatedSprite::Visit(mg::FieldVisitor& v) {
    v("_imageEn", _imageEn);
    v("_imageRu", _imageRu);
}

const std::string& LocalizatedSprite::Sprite() const {
    return Localization::IsEnglish() ? _imageEn : _imageRu;
}
