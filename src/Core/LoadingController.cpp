/*
 * Creates the loading screen as soon as the component is enabled, then links the view's finished
 * event to the screen's Hide. The action that comes with the event is passed on as Hide's
 * callback.
 */
#include "Core/LoadingController.h"

#include "Core/EnemyBehaviourController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void LoadingController::Visit(mg::FieldVisitor& v) {
    v("_uiController", _uiController);
    v("GhostModeText", GhostModeText);
}

void LoadingController::OnEnable() {
    // In Ghost mode the text stays as the scene set it.
    if (EnemyBehaviourController::CurrentMode() != MaulgrimBehaviourEnum::Ghost)
        if (auto* g = GhostModeText.Get()) g->SetActive(false);
    _loadingScreen = LoadingScreen::Create();
    if (auto* view = _uiController.Get(); view && view->SceneLoadingFinishedEvent) {
        // A weak pointer, so the listener does not keep the screen alive.
        std::weak_ptr<LoadingScreen> weak = _loadingScreen;
        _finished = view->SceneLoadingFinishedEvent->AddListener([weak](CustomActionEvent::Action action) {
            if (auto s = weak.lock()) s->Hide(std::move(action));
        });
    }
    mg::Log::Info("Listener to scene load finish binded");
}
