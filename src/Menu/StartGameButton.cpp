/*
 * Opens the loading scene on a click, using the button from the scene data or else the one on the
 * same object.
 */
#include "Menu/StartGameButton.h"

#include "Core/GameData.h"
#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"

void StartGameButton::Visit(mg::FieldVisitor& v) {
    v("_button", _button);
}

void StartGameButton::Awake() {
    if (!_button) _button.Reset(GetComponent<mg::Button>());
    if (auto* b = _button.Get())
        _click = b->onClick.Subscribe(
            [] { mg::Engine::Current()->scenes().LoadScene(GameData::SceneNaming::LOADING_SCENE); });
}
