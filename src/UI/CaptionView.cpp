/*
 * Turns the sounds from the caption feed into text lines with arrows and fades them by distance
 * and age. Each Update takes in new sounds, ages the held ones, drops those that ran out or fell
 * out of range, then draws the rest. The steps share _shown, kept oldest first, and one view
 * pointer; a null view (captions off, or no listener and no camera) empties the list and blanks
 * the lines.
 */
#include "UI/CaptionView.h"

#include <algorithm>
#include <cmath>

#include "Core/CaptionSetting.h"
#include "Core/Localization.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

namespace {
constexpr float kFadeOutSeconds = 0.5f;
}

void CaptionView::Visit(mg::FieldVisitor& v) {
    v("_lines", _lines);
    v("_plates", _plates);
    v("_holdSeconds", _holdSeconds);
}

void CaptionView::Awake() {
    _shown.clear();
    // Drawing without a view clears each line and hides its plate, so nothing set up in the scene
    // shows before the first sound.
    Draw(nullptr);
}

mg::Transform* CaptionView::View() const {
    if (auto* listener = _listener.Get()) return &listener->transform();
    mg::Camera* camera = mg::Camera::main();
    return camera ? &camera->transform() : nullptr;
}

CaptionDirection CaptionView::DirectionOf(const mg::Transform& view, const mg::Vector3& source) {
    const mg::Vector3 to = source - view.position();
    const float up = glm::dot(to, view.up());
    const float ahead = glm::dot(to, view.forward());
    const float side = glm::dot(to, view.right());
    // Length of the offset within the view's own level plane: 3 to the side and 4 ahead give 5, so
    // the sound must be more than 5 up or down to count as Above or Below.
    const float flat = std::sqrt(ahead * ahead + side * side);
    if (std::abs(up) > flat) return up > 0.f ? CaptionDirection::Above : CaptionDirection::Below;
    // Side comes first, so 0 is straight ahead and right is positive: side 2, ahead 1 is about 63
    // degrees, which gives Right.
    const float degrees = std::atan2(side, ahead) * mg::Math::kRad2Deg;
    if (std::abs(degrees) <= 45.f) return CaptionDirection::Ahead;
    if (std::abs(degrees) >= 135.f) return CaptionDirection::Behind;
    return degrees > 0.f ? CaptionDirection::Right : CaptionDirection::Left;
}

const char* CaptionView::Arrow(CaptionDirection direction) {
    switch (direction) {
        case CaptionDirection::Ahead:
            return "\xE2\x86\x91";  // ↑
        case CaptionDirection::Left:
            return "\xE2\x86\x90";  // ←
        case CaptionDirection::Right:
            return "\xE2\x86\x92";  // →
        case CaptionDirection::Behind:
            return "\xE2\x86\x93";  // ↓
        case CaptionDirection::Above:
            return "\xE2\x96\xB2";  // ▲
        case CaptionDirection::Below:
            return "\xE2\x96\xBC";  // ▼
    }
    return "";
}

float CaptionView::Fade(float distance, float range) {
    // A range of 0 or less leaves here, before the division below. Within range the result never
    // drops under kFarAlpha, so callers can read 0 as unheard: distance 5 of range 10 gives 1 -
    // 0.7 * 0.5 = 0.65.
    if (range <= 0.f || distance > range) return 0.f;
    return 1.f - (1.f - kFarAlpha) * std::clamp(distance / range, 0.f, 1.f);
}

std::string CaptionView::Line(CaptionDirection direction, const HeardSound& sound, bool english) {
    const std::string& text = english ? sound.text.EngText() : sound.text.RusText();
    const std::string arrow = Arrow(direction);
    // The arrow stands on the side the sound is on, so the eye goes there first.
    if (direction == CaptionDirection::Right) return text + "  " + arrow;
    if (direction == CaptionDirection::Left) return arrow + "  " + text;
    return arrow + "  " + text + "  " + arrow;
}

void CaptionView::Take(mg::Transform* view) {
    // At least 1 even with no lines set; with 0 the size check below would erase from an empty
    // list.
    const std::size_t room = std::max<std::size_t>(_lines.size(), 1);
    for (HeardSound& sound : CaptionFeed::Take()) {
        if (!view) continue;
        if (Fade(mg::Math::Distance(view->position(), sound.position), sound.range) <= 0.f) continue;
        // The same words again (the next footstep) move their line to the bottom, not add one.
        std::erase_if(_shown, [&](const Shown& s) { return s.sound.text.EngText() == sound.text.EngText(); });
        // Runs after the repeat is removed, so a refreshed caption does not push out another one.
        if (_shown.size() >= room) _shown.erase(_shown.begin());
        // The move comes last because the checks above still read the sound.
        _shown.push_back({std::move(sound), _holdSeconds});
    }
}

void CaptionView::Update() {
    // Switched off in the options window: what is up goes at once.
    mg::Transform* view = CaptionSetting::Enabled() ? View() : nullptr;
    Take(view);
    const float dt = mg::Time::deltaTime();
    for (Shown& s : _shown)
        s.left -= dt;
    // Range is tested again each frame, so walking away from a sound drops its caption before its
    // time is up.
    std::erase_if(_shown, [&](const Shown& s) {
        return s.left <= 0.f || !view ||
               Fade(mg::Math::Distance(view->position(), s.sound.position), s.sound.range) <= 0.f;
    });
    Draw(view);
}

void CaptionView::Draw(mg::Transform* view) {
    const bool english = Localization::IsEnglish();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        mg::Text* line = _lines[i].Get();
        mg::Image* plate = i < _plates.size() ? _plates[i].Get() : nullptr;
        const bool on = view && i < _shown.size();
        if (plate) plate->gameObject().SetActive(on);
        if (!line) continue;
        if (!on) {
            line->text.clear();
            continue;
        }
        const Shown& s = _shown[_shown.size() - 1 - i];
        // Distance and age multiply: a fade of 0.65 with 0.25 seconds left gives 0.65 * 0.5 =
        // 0.325.
        const float alpha = Fade(mg::Math::Distance(view->position(), s.sound.position), s.sound.range) *
                            std::min(1.f, s.left / kFadeOutSeconds);
        line->text = Line(DirectionOf(*view, s.sound.position), s.sound, english);
        line->SetAlpha(alpha);
        if (plate) plate->SetAlpha(alpha * kPlateAlpha);
    }
}

std::string CaptionView::ShownText(int index) const {
    MG_ASSERT(index >= 0 && index < Showing(), "caption line out of range");
    const std::size_t i = static_cast<std::size_t>(index);
    // A valid index can still have no line, since one sound is held even when _lines is empty.
    return i < _lines.size() && _lines[i] ? _lines[i]->text : std::string();
}

float CaptionView::ShownAlpha(int index) const {
    MG_ASSERT(index >= 0 && index < Showing(), "caption line out of range");
    const std::size_t i = static_cast<std::size_t>(index);
    return i < _lines.size() && _lines[i] ? _lines[i]->color.a : 0.f;
}
