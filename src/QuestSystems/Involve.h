#pragma once

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/QuestPart.h"

namespace mg {
class FieldVisitor;
}
class SpriteAnimationController;

/// An object to use an item on: the object stays locked until `RequiredObject`'s item is
/// offered; done when the player uses the object itself.
class Involve : public QuestPart {
public:
    void Visit(mg::FieldVisitor& v);

    void Init() override;
    void Activate() override;
    void OnInvolve(InvolveComponent* involve, const Callback& callback) override;

    bool Involved() const { return _involved; }
    PickUpComponent* Required() const;

    /// Sprite path of the action button.
    std::string InvolveButtonSprite;
    mg::Ref<SpriteAnimationController> NecessarySprites;
    mg::Ref<InvolveComponent> SceneInvolve;
    mg::Ref<mg::GameObject> RequiredObject;

private:
    bool _involved = false;
};
