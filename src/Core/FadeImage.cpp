/*
 * Steps the alpha of one graphic between zero and the alpha it had in Awake. Awake picks the image
 * or the text and records its colour; the routines and Reset then work from that record. In and
 * Out replace a running fade, while the two routines can also be awaited directly by another
 * component.
 */
#include "Core/FadeImage.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"

void FadeImage::Visit(mg::FieldVisitor& v) {
    v("_fadeImage", _fadeImage);
    v.State("_startColor", _startColor);
}

void FadeImage::Awake() {
    _thisImage.Reset(GetComponent<mg::Image>());
    _thisText.Reset(GetComponent<mg::Text>());
    // Without an image the switch goes to the text, and Faded() follows it from here on.
    if (!_thisImage) _fadeImage = false;
    if (mg::Graphic* g = Faded()) {
        // Rounds to the nearest of 256 steps: 0.5 gives 127.5, stored as 128, which Reset turns
        // back into about 0.502.
        auto to8 = [](float c) { return static_cast<int>(std::lround(mg::Math::Clamp01(c) * 255.f)); };
        _startColor = {to8(g->color.r), to8(g->color.g), to8(g->color.b), to8(g->color.a)};
    }
}

mg::Graphic* FadeImage::Faded() const {
    if (_fadeImage) return _thisImage.Get();
    return _thisText.Get();
}

void FadeImage::SetAlpha(float a) {
    if (mg::Graphic* g = Faded()) g->color.a = a;
}

void FadeImage::In(float speed, Callback callback) {
    // Two fades at once would both write the alpha, so the running one is stopped; its callback
    // then does not run.
    StopAllRoutines();
    StartRoutine(FadeInRoutine(speed, std::move(callback)));
}

void FadeImage::Out(float speed, Callback callback) {
    StopAllRoutines();
    StartRoutine(FadeOutRoutine(speed, std::move(callback)));
}

mg::Routine FadeImage::FadeInRoutine(float speed, Callback callback) {
    float i = 0.f;
    // The target is the recorded alpha, not 1, so a half-transparent graphic returns to about
    // half. A recorded alpha of 0 skips the loop and runs the callback at once.
    while (i < StartAlpha()) {
        i += speed * mg::Time::unscaledDeltaTime();
        SetAlpha(i);
        co_await mg::NextFrame();
    }
    if (callback) callback();
}

mg::Routine FadeImage::FadeOutRoutine(float speed, Callback callback) {
    // Starts from the recorded alpha, even if the graphic is partly faded at this moment.
    float i = StartAlpha();
    while (i > 0.f) {
        i -= speed * mg::Time::unscaledDeltaTime();
        SetAlpha(i);
        co_await mg::NextFrame();
    }
    if (callback) callback();
}

void FadeImage::Reset() {
    if (mg::Graphic* g = Faded())
        g->color = mg::Color{_startColor[0] / 255.f, _startColor[1] / 255.f, _startColor[2] / 255.f,
                             _startColor[3] / 255.f};
}
