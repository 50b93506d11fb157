/*
 * Picks one tip in Awake and writes it into the Text on the same object. The draw happens once, so
 * the tip stays until something else changes it; a missing Text or an empty list is logged and
 * leaves everything as it was.
 */
#include "Menu/RandomAdvice.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"

void RandomAdvice::Visit(mg::FieldVisitor& v) {
    v("_texts", _texts);
}

void RandomAdvice::Awake() {
    _text.Reset(GetComponent<mg::Text>());
    if (!_text) {
        mg::Log::Error("RandomAdvice on " + gameObject().name() + " has no Text to write");
        return;
    }
    if (_texts.empty()) {
        mg::Log::Error("RandomAdvice on " + gameObject().name() + " has no tips");
        return;
    }
    int index = mg::Random::Range(0, static_cast<int>(_texts.size()));
    _text->text = _texts[static_cast<std::size_t>(index)].ToString();
}
