#pragma once

#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/CanvasGroup.h"

/// Fades a whole canvas in and out through its canvas group, on real time so that it
/// runs while the game is paused.
class FadeCanvas : public mg::Component {
    MG_COMPONENT(FadeCanvas)
public:
    using Callback = std::function<void()>;

    float Speed = 2.f;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void In(Callback callback);
    void Out(bool disableOnFadeOut, Callback callback);

private:
    mg::Routine FadeInRoutine(Callback callback);
    mg::Routine FadeOutRoutine(Callback callback);

    mg::Ref<mg::CanvasGroup> _thisCanvasGroup;
    bool _disableOnFadeOut = false;
};
