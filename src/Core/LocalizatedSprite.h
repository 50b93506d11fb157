#pragma once

#include <string>

namespace mg {
class FieldVisitor;
}

/// A sprite (content path) in English and Russian; reads as the one of the current language.
class LocalizatedSprite {
public:
    LocalizatedSprite() = default;
    LocalizatedSprite(std::string imageEn, std::string imageRu)
        : _imageEn(std::move(imageEn)), _imageRu(std::move(imageRu)) {}

    void Visit(mg::FieldVisitor& v);
    /// The sprite of the current language.
    const std::string& Sprite() const;
    const std::string& EnSprite() const { return _imageEn; }
    const std::string& RuSprite() const { return _imageRu; }

private:
    std::string _imageEn;
    std::string _imageRu;
};
