#pragma once

#include <string>

namespace mg {
class FieldVisitor;
}

/// Two pages in both languages and an optional picture; held by the object that opens it.
class Book {
public:
    void Visit(mg::FieldVisitor& v);

    /// The pages of the current language.
    const std::string& LeftPage() const;
    const std::string& RightPage() const;
    /// A content path, empty when the book has no picture.
    const std::string& Picture() const { return _picture; }

    std::string _leftPageRu;
    std::string _rightPageRu;
    std::string _leftPageEn;
    std::string _rightPageEn;
    std::string _picture;
};
