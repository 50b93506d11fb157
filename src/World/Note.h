#pragma once

#include "Core/LocalizatedText.h"
#include "World/InvolveComponent.h"
#include "World/SceneEvent.h"

/// A readable note; the code fetchers write the drawn code into its text.
class Note : public InvolveComponent {
    MG_COMPONENT(Note)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Involve(bool makeNoize, Callback callback) override;

    const LocalizatedText& Text() const { return text; }
    /// Stores it and tells the note's text widgets.
    void SetText(const LocalizatedText& value);

    SceneEvent onUse;
    SceneEvent onTextChanged;

private:
    LocalizatedText text;
};
