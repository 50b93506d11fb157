#pragma once

#include <string>

#include "Platform/Core/Math.h"
#include "UI/Book.h"
#include "World/InvolveComponent.h"

/// A book on a lectern: opens, then shows its pages in the book window; closes again when
/// that window closes.
class InvolveBook : public InvolveComponent {
    MG_COMPONENT(InvolveBook)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    void OnBookClosed();

    std::string _animationTrigger = "Open";
    Book _book;
    float _involveCallbackDelay = 0.f;
    mg::Quaternion _startRotation{1.f, 0.f, 0.f, 0.f};
    mg::RoutineId _rotateRoutine = 0;
    std::string _id = "Book-";
};
