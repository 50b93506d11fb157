#pragma once

#include <string>

namespace mg {
class FieldVisitor;
}

/// A text in English and Russian; reads as the one of the current language.
class LocalizatedText {
public:
    LocalizatedText() = default;
    /// Russian first, then English.
    LocalizatedText(std::string textRu, std::string textEn)
        : _textEn(std::move(textEn)), _textRu(std::move(textRu)) {}

    void Visit(mg::FieldVisitor& v);
    std::string ToString() const;
    const std::string& EngText() const { return _textEn; }
    const std::string& RusText() const { return _textRu; }

private:
    std::string _textEn;
    std::string _textRu;
};
