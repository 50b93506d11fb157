#include "Menu/TextValue.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Storage/PlayerData.h"

void TextValue::Visit(mg::FieldVisitor&) {}

void TextValue::Start() {
    _text.Reset(GetComponent<mg::Text>());
    if (!_text) mg::Log::Error("TextValue on " + gameObject().name() + " has no Text to write");
}

void TextValue::LateUpdate() {
    auto* text = _text.Get();
    if (!text) return;
    // During shutdown the profile may be gone already; keep the last value then.
    if (auto* data = PlayerData::Instance()) text->text = std::to_string(data->FearWardCount());
}
