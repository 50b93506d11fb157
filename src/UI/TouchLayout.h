#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/UI/RectTransform.h"
#include "UI/TouchControlPlacement.h"

/// The player's own places for the touch controls, one layout a screen aspect, in the
/// preferences store: "TouchLayout<aspect>" (the aspect rounded to two decimals, "TouchLayout1.78")
/// holds "Name=x,y,size;..." with the centre as fractions of the screen's width and height and
/// the size as a fraction of its height, so a layout fits any screen of its shape.
class TouchLayout {
public:
    struct Place {
        mg::Vector2 centre{0.f};  // fractions of the canvas's width and height
        float size = 0.f;         // fraction of the canvas's height
    };
    using Places = std::map<std::string, Place>;

    /// The preference key of the layout for a screen of `screenSize` pixels [Limits: > 0].
    static std::string KeyFor(const mg::Vector2& screenSize);
    /// The stored layout for the screen; empty when the player kept the authored one. Entries
    /// that cannot be read are logged and left out.
    static Places Load(const mg::Vector2& screenSize);
    static void Save(const mg::Vector2& screenSize, const Places& places);
    /// Forgets the layout of this screen aspect (the authored one applies again).
    static void Reset(const mg::Vector2& screenSize);

    /// Puts the controls where `places` says (the rest where they were authored), each kept
    /// inside `root` (canvas units).
    static void Apply(const Places& places, std::vector<TouchControlPlacement>& controls,
                      const mg::Rect& root);
    /// Where the controls are now, as a layout for a canvas of `root`.
    static Places Capture(const std::vector<TouchControlPlacement>& controls, const mg::Rect& root);
    /// `r` moved (not resized) so that it lies inside `root` where it can.
    static mg::Rect KeepInside(const mg::Rect& r, const mg::Rect& root);
    /// The canvas rectangle (canvas units) of the root canvas above `object`.
    static mg::Rect RootRect(const mg::GameObject& object);

    static std::string Format(const Places& places);
    static Places Parse(const std::string& text);
};
