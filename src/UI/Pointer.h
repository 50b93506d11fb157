#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
}  // namespace mg

/// A mark at the screen edge (or over the object) for a world object the second sight points at.
class Pointer : public mg::Component {
    MG_COMPONENT(Pointer)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Init(mg::Camera* camera, mg::Canvas* canvas, mg::GameObject* target);
    void Update() override;

    mg::GameObject* Target() const { return _snapGO.Get(); }

private:
    mg::Ref<mg::Camera> _camera;
    mg::Ref<mg::Image> _snapImg;
    mg::Ref<mg::RectTransform> _snapRect;
    mg::Ref<mg::GameObject> _snapGO;
    mg::Ref<mg::Canvas> _canvas;
    mg::Ref<mg::RectTransform> _canvasRect;
    float wight = 0.f;
    float higth = 0.f;
    bool _inited = false;
};
