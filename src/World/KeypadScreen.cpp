/*
 * Mirrors a code lock's entry on a row of slots and colours the screen by the outcome. Wrong and
 * Right save the entry as it stands; Update then picks the saved text or the live entry, and Show
 * touches the slots only when the text changes.
 */
#include "World/KeypadScreen.h"

#include "Platform/Core/Time.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/CodeLock.h"

void KeypadScreen::Visit(mg::FieldVisitor& v) {
    v("lock", lock);
    v("screen", screen);
    v("slots", slots);
    v("glyphs", glyphs);
    v("idleColor", idleColor);
    v("wrongColor", wrongColor);
    v("rightColor", rightColor);
    v("figureColor", figureColor);
    v("rightFigureColor", rightFigureColor);
    v("wrongSeconds", wrongSeconds);
}

void KeypadScreen::Wrong() {
    _held = lock ? lock->Display() : std::string();
    _wrongLeft = wrongSeconds;
}

void KeypadScreen::Right() {
    _held = lock ? lock->Display() : std::string();
    _right = true;
    _wrongLeft = 0.f;
}

void KeypadScreen::Update() {
    if (_wrongLeft > 0.f) _wrongLeft -= mg::Time::deltaTime();
    const bool wrong = _wrongLeft > 0.f;
    // Typing again after a refusal starts a fresh entry at once.
    auto* l = lock.Get();
    const std::string entry = l ? l->Display() : std::string();
    if (wrong && !entry.empty()) _wrongLeft = 0.f;
    // The saved text shows only while the lock's entry is empty. After a refusal it lasts until
    // the timer runs out; after the right code _right stays set, so it has no time limit.
    const bool holding = (_wrongLeft > 0.f || _right) && entry.empty();
    Show(holding ? _held : entry);
    for (auto& slot : slots)
        if (auto* r = slot.Get()) r->emission = _right && _wrongLeft <= 0.f ? rightFigureColor : figureColor;
    if (auto* s = screen.Get()) s->emission = _wrongLeft > 0.f ? wrongColor : _right ? rightColor : idleColor;
}

void KeypadScreen::Show(const std::string& text) {
    // _shown starts out empty, so without _drawn a first empty text would count as already shown
    // and the slots would never be switched off.
    if (_drawn && text == _shown) return;
    _drawn = true;
    _shown = text;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto* slot = slots[i].Get();
        if (!slot) continue;
        // A space or a missing character leaves its slot off: "4 7" on four slots lights slots 0
        // and 2. Characters beyond the last slot are not shown.
        const bool lit = i < text.size() && text[i] != ' ';
        if (lit) slot->texture = glyphs + text[i] + ".png";
        slot->SetEnabled(lit);
    }
}

bool KeypadScreen::ReceiveSceneCall(std::string_view method, const std::string&) {
    if (method == "Wrong")
        Wrong();
    else if (method == "Right")
        Right();
    else
        return false;
    return true;
}
