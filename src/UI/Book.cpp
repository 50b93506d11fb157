/*
 * Asks for the language on each page request; anything but English gets the Russian text. The
 * returned references point into the book and last only as long as it does.
 */
#include "UI/Book.h"

#include "Core/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void Book::Visit(mg::FieldVisitor& v) {
    v("_leftPageRu", _leftPageRu);
    v("_rightPageRu", _rightPageRu);
    v("_leftPageEn", _leftPageEn);
    v("_rightPageEn", _rightPageEn);
    v("_picture", _picture);
}

const std::string& Book::LeftPage() const {
    return Localization::IsEnglish() ? _leftPageEn : _leftPageRu;
}

const std::string& Book::RightPage() const {
    return Localization::IsEnglish() ? _rightPageEn : _rightPageRu;
}
