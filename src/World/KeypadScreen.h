#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "World/SceneEventReceiver.h"

class CodeLock;

namespace mg {
class MeshRenderer;
}

/// The lit screen of a 3D keypad: the entry typed so far in glowing figures, one a slot; a wrong
/// code stays on it in red for a moment, the right one stays on it in green.
class KeypadScreen : public mg::Component, public SceneEventReceiver {
    MG_COMPONENT(KeypadScreen)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Update() override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;

    /// Called as the lock refuses an entry, while the entry is still on it.
    void Wrong();
    /// Called as the lock opens.
    void Right();
    /// What the slots show now.
    const std::string& Shown() const { return _shown; }

    mg::Ref<CodeLock> lock;
    mg::Ref<mg::MeshRenderer> screen;
    std::vector<mg::Ref<mg::MeshRenderer>> slots;
    /// A figure's picture is this, the character, then ".png".
    std::string glyphs = "textures/keypad_glyph_";
    mg::Color idleColor{0.05f, 0.22f, 0.1f, 1.f};
    mg::Color wrongColor{0.5f, 0.03f, 0.02f, 1.f};
    mg::Color rightColor{0.1f, 0.7f, 0.2f, 1.f};
    /// The figures' glow; on the green of the right code they go dark, as on a lit display.
    mg::Color figureColor{0.8f, 1.f, 0.75f, 1.f};
    mg::Color rightFigureColor{0.f, 0.f, 0.f, 1.f};
    float wrongSeconds = 1.2f;

private:
    void Show(const std::string& text);

    std::string _shown;
    std::string _held;  // the refused or accepted entry, kept on the screen
    float _wrongLeft = 0.f;
    bool _right = false;
    bool _drawn = false;
};
