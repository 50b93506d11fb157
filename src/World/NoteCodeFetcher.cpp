/*
 * Cuts a slice out of the generated code and pastes it into the Russian and English texts of a
 * note. If the generator or the note is missing, the note keeps its text.
 */
#include "World/NoteCodeFetcher.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "World/CodePart.h"
#include "World/Note.h"
#include "World/NumbericCodeGenerator.h"

void NoteCodeFetcher::Visit(mg::FieldVisitor& v) {
    v("textToPasteTo", textToPasteTo);
    v("generator", generator);
    v("startCharacter", startCharacter);
    v("length", length);
    v("note", note);
}

// The generator draws its code in Awake, so the code is read no earlier than Start.
void NoteCodeFetcher::Start() {
    auto* gen = generator.Get();
    auto* target = note.Get();
    if (!gen || !target) return;
    std::string part = CodePart::Cut(gen->GeneratedCode(), startCharacter, length);
    target->SetText(LocalizatedText(CodePart::Paste(textToPasteTo.RusText(), part),
                                    CodePart::Paste(textToPasteTo.EngText(), part)));
}
