#pragma once

#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class NumbericCodeGenerator;
class Note;

/// Writes a part of the drawn code into a note's text.
class NoteCodeFetcher : public mg::Component {
    MG_COMPONENT(NoteCodeFetcher)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    /// Russian and English format texts with {0} for the digits.
    LocalizatedText textToPasteTo;
    mg::Ref<NumbericCodeGenerator> generator;
    int startCharacter = 0;
    int length = 0;
    mg::Ref<Note> note;
};
