#pragma once

namespace mg {
class Button;
}

/// What the desktop's keys do on the play screen. The keys press the same buttons a finger
/// would, so a hidden or covered button stays unpressed; Escape backs out of the window on top.
class PlayScreenKeys {
public:
    /// The play screen's context button while a game scene is up; null elsewhere.
    static mg::Button* ContextButton();
    static mg::Button* LampButton();
    static mg::Button* TaskButton();
    /// Closes the window on top (item description, book, note, task list); with none open, asks
    /// the hub for the options window. Does nothing outside a game scene.
    static void Back();
};
