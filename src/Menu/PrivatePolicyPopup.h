#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// The privacy notice offered until the player accepts it.
class PrivatePolicyPopup : public mg::Component {
    MG_COMPONENT(PrivatePolicyPopup)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Show();
    /// Accepted: remembered, and the first-fear-ward window comes next.
    void ClosePopup();
    /// Closed without accepting: asked again at the next start.
    void ClosePopupDefault();

private:
    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> gotIt;
    /// Closes without accepting (scene data; may be empty).
    mg::Ref<mg::Button> _closeBtn;
    mg::Ref<mg::GameObject> _fearWardFirstPopup;

    mg::Subscription _gotItClick;
    mg::Subscription _closeClick;
};
