/*
 * Puts a localized sprite on the image found in Awake each time the object is enabled.
 */
#include "Menu/ImageLocalizateUpdate.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void ImageLocalizateUpdate::Visit(mg::FieldVisitor& v) {
    v("_localizatedSprite", _localizatedSprite);
}

void ImageLocalizateUpdate::Awake() {
    _thisImage.Reset(GetComponent<mg::Image>());
    if (!_thisImage)
        mg::Log::Error("ImageLocalizateUpdate on " + gameObject().name() + " has no Image to update");
}

void ImageLocalizateUpdate::OnEnable() {
    // An object without an Image was logged in Awake and is simply skipped here.
    if (auto* image = _thisImage.Get()) image->sprite = _localizatedSprite.Sprite();
}
