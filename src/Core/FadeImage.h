#pragma once

#include <array>
#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

/// Fades one image (or, without an image, the text) on real time.
class FadeImage : public mg::Component {
    MG_COMPONENT(FadeImage)
public:
    using Callback = std::function<void()>;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void In(float speed, Callback callback);
    void Out(float speed, Callback callback);
    mg::Routine FadeInRoutine(float speed, Callback callback);
    mg::Routine FadeOutRoutine(float speed, Callback callback);
    /// Puts the colour back as it was when created.
    void Reset();

private:
    mg::Graphic* Faded() const;
    void SetAlpha(float a);
    float StartAlpha() const { return _startColor[3] / 255.f; }

    mg::Ref<mg::Image> _thisImage;
    mg::Ref<mg::Text> _thisText;
    bool _fadeImage = true;
    std::array<int, 4> _startColor{255, 255, 255, 255};  // 8 bits a channel
};
