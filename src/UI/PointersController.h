#pragma once

#include <vector>

#include "Core/SceneSingelton.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Camera;
class Canvas;
class GameObject;
}  // namespace mg

class Pointer;

/// Makes and removes the screen marks of the second sight.
class PointersController : public SceneSingelton<PointersController> {
    MG_COMPONENT(PointersController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// A new mark for `target`, made from the template under this object. Null without a template.
    Pointer* CreatePointer(mg::GameObject* target);
    void DeletePointer(Pointer* pointer);
    void DeleteAllPointers();

    const std::vector<mg::Ref<Pointer>>& Pointers() const { return _pointers; }

private:
    mg::Ref<mg::Camera> _camera;
    mg::Ref<mg::Canvas> _canvas;
    mg::Ref<mg::GameObject> _pointerTemplate;
    std::vector<mg::Ref<Pointer>> _pointers;
};
