#pragma once

#include <string>
#include <vector>

#include "Core/CaptionFeed.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace mg

/// Where a sound is, seen from the player's view.
enum class CaptionDirection { Ahead, Left, Right, Behind, Above, Below };

/// The caption lines at the bottom of the play screen: the latest sounds the player can hear, one
/// line each, newest lowest, each with an arrow toward its sound that turns with the view,
/// fainter the farther it is, gone after a while. A sound heard again refreshes its own line.
class CaptionView : public mg::Component {
    MG_COMPONENT(CaptionView)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// The view is the main camera's unless a listener is given (tests).
    void SetListener(mg::GameObject* listener) { _listener = listener; }

    /// Above or below when the sound is steeper than 45 degrees, else by the angle off the view's
    /// forward: within 45 ahead, past 135 behind.
    static CaptionDirection DirectionOf(const mg::Transform& view, const mg::Vector3& source);
    static const char* Arrow(CaptionDirection direction);
    /// 0 past `range` (unheard, no caption), else from 1 at the ear down to kFarAlpha at the range.
    static float Fade(float distance, float range);
    /// The arrow and the line in the current language.
    static std::string Line(CaptionDirection direction, const HeardSound& sound, bool english);

    /// How many lines show now.
    int Showing() const { return static_cast<int>(_shown.size()); }
    /// The words of a shown line, 0 the newest, as on the screen. [Limits: 0 <= index < Showing()]
    std::string ShownText(int index) const;
    float ShownAlpha(int index) const;

    static constexpr float kFarAlpha = 0.3f;
    /// The plate under a line is this much of the line's alpha.
    static constexpr float kPlateAlpha = 0.55f;

private:
    struct Shown {
        HeardSound sound;
        float left = 0.f;
    };
    mg::Transform* View() const;
    void Take(mg::Transform* view);
    void Draw(mg::Transform* view);

    /// Bottom line first; each may stand on a plate of the same index.
    std::vector<mg::Ref<mg::Text>> _lines;
    std::vector<mg::Ref<mg::Image>> _plates;
    /// Seconds a caption stays; the last half second fades it out. [Limits: > 0]
    float _holdSeconds = 2.5f;
    mg::Ref<mg::GameObject> _listener;
    /// Oldest first.
    std::vector<Shown> _shown;
};
