/*
 * Pins how JsonText copes with text and values that the JSON library rejects or a float cannot
 * hold. A failed Parse has to answer through its return value and a one-line error, leaving the
 * output as it was. The value helpers are checked for an empty result or a short printable text
 * instead.
 */
#include "Platform/Files/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

using mg::Json;
using mg::JsonText;

namespace {

// A depth of 2 gives "[[]]", so the argument is exactly the nesting depth.
std::string JsonTextNested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

TEST(JsonText, EveryLibraryErrorBecomesOneLineAndLeavesTheValueAlone) {
    struct Case {
        std::string text;
        std::string errorStart;
    };
    const Case cases[] = {
        {"{\"a\": 1e400}", "number out of range: "},
        {"[-1e400]", "number out of range: "},
        {"{\"a\": ", "not valid JSON: "},
        {"", "not valid JSON: "},
        {"{\"a\": \"\xff\"}", "not valid JSON: "},
        {"[1] trailing", "not valid JSON: "},
        {JsonTextNested(100000), "lists and objects nest deeper than 256 levels"},
        {JsonTextNested(JsonText::kMaxDepth + 1), "lists and objects nest deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        Json out = "untouched";
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, out, error)) << c.text.substr(0, 40);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the library's own detail may follow.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(out, "untouched");
    }
}

TEST(JsonText, NestingIsCountedOutsideStringsOnly) {
    Json out;
    std::string error;
    EXPECT_TRUE(JsonText::Parse(JsonTextNested(JsonText::kMaxDepth), out, error)) << error;
    // The brackets sit inside a string, the last one after an escaped quote. Only the outer object
    // counts, hence depth 1.
    std::string bracketsInText = "{\"a\": \"" + std::string(1000, '[') + "\\\"[\"}";
    EXPECT_TRUE(JsonText::Parse(bracketsInText, out, error)) << error;
    EXPECT_EQ(JsonText::NestingDepth(bracketsInText), 1);
    EXPECT_FALSE(JsonText::Parse("[[[1]]]", out, error, 2));
    EXPECT_EQ(error, "lists and objects nest deeper than 2 levels");
}

TEST(JsonText, FloatRefusesWhatAFloatCannotHold) {
    EXPECT_EQ(JsonText::Float(Json(1.5)), 1.5f);
    EXPECT_EQ(JsonText::Float(Json(-3)), -3.f);
    // The largest float is about 3.4e38, so 1e39 fits a double only.
    EXPECT_FALSE(JsonText::Float(Json(1e39)));
    EXPECT_FALSE(JsonText::Float(Json(-1e39)));
    EXPECT_FALSE(JsonText::Float(Json("1")));
    EXPECT_FALSE(JsonText::Float(Json(nullptr)));
}

TEST(JsonText, DescribeIsShortAndSurvivesBadText) {
    EXPECT_EQ(JsonText::Describe(Json(std::string(100, 'x'))).size(), 40u);
    // The expected bytes are U+FFFD in UTF-8, between quotes.
    EXPECT_EQ(JsonText::Describe(Json(std::string("\xff"))), "\"\xEF\xBF\xBD\"");
}
