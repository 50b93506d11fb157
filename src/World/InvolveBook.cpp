/*
 * Takes a book through opening, reading and closing. Involve plays the opening and turns the
 * collider off, then after _involveCallbackDelay hands the pages to the UI, whose close callback
 * leads to OnBookClosed. With no UI the book closes as soon as the delay is over.
 */
#include "World/InvolveBook.h"

#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "UI/UIController.h"

void InvolveBook::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_animationTrigger", _animationTrigger);
    v("_book", _book);
    v("_involveCallbackDelay", _involveCallbackDelay);
    v("_id", _id);
}

void InvolveBook::Awake() {
    InvolveComponent::Awake();
    _startRotation = transform().rotation();
}

void InvolveBook::Involve(bool, Callback callback) {
    if (!HaveInvolvePermission()) return;
    OnInvoledEvent();
    monoHelper.PlayAnimation(_animationTrigger, true);
    monoHelper.PlayAudio();
    if (callback) callback();
    // Stays off until OnBookClosed turns it on again, so both branches of the delayed step must
    // end there.
    monoHelper.ColliderEnable(false);
    // The delayed step and the close callback run later, so they look the book up through a Ref
    // and stop if it is gone.
    mg::Ref<InvolveBook> self(this);
    _rotateRoutine = StartRoutine(MonoHelper::Delay(
        [self] {
            auto* book = self.Get();
            if (!book) return;
            if (auto* ui = UIController::Instance())
                ui->ShownBook(book->_book, [self] {
                    if (auto* b = self.Get()) b->OnBookClosed();
                });
            else
                book->OnBookClosed();
        },
        _involveCallbackDelay));
}

void InvolveBook::OnBookClosed() {
    monoHelper.PlayAnimation(_animationTrigger, false);
    monoHelper.PlayAudio();
    monoHelper.ColliderEnable(true);
}
