#pragma once

#include <string>

#include "Platform/Core/Component.h"

/// Draws a keypad code when the scene loads, so it differs in every play.
class NumbericCodeGenerator : public mg::Component {
    MG_COMPONENT(NumbericCodeGenerator)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override { Generate(); }

    /// `numbersCount` digits, each 0 to 8.
    void Generate();
    const std::string& GeneratedCode() const { return generatedCode; }

    int numbersCount = 6;

private:
    int _doorNumber = 0;
    std::string generatedCode;
};
