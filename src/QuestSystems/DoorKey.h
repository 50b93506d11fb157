#pragma once

#include <string>

#include "Core/LocalizatedAudio.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/QuestPart.h"

namespace mg {
class FieldVisitor;
}
class SpriteAnimationController;
class InvolveDoor;
class Item;

/// A door and its key: the door is locked to the key's item; the key and the door each
/// complete once.
class DoorKey : public QuestPart {
public:
    void Visit(mg::FieldVisitor& v);

    void Init() override;
    /// Shows the key and shuts the door if it stands open.
    void Activate() override;
    void OnPickUp(PickUpComponent* pickUp, const Callback& callback) override;
    void OnInvolve(InvolveComponent* involve, const Callback& callback) override;

    bool Involved() const { return _involved; }
    bool PickUped() const { return _pickUped; }
    PickUpComponent* Key() const;

    LocalizatedAudio InvolveAudio;
    std::string InvolveButtonSprite;
    mg::Ref<SpriteAnimationController> NecessarySprites;
    mg::Ref<InvolveDoor> SceneInvolve;
    mg::Ref<mg::GameObject> KeyObject;

private:
    bool _involved = false;
    bool _pickUped = false;
};
