#pragma once

#include "Core/LocalizatedSprite.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"

/// Sets the image on its object to the current language's sprite each time it is enabled;
/// a language change while it stays enabled shows on the next enable.
class ImageLocalizateUpdate : public mg::Component {
    MG_COMPONENT(ImageLocalizateUpdate)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

private:
    mg::Ref<mg::Image> _thisImage;
    LocalizatedSprite _localizatedSprite;
};
