#pragma once

#include "Core/LocalizatedSprite.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class MeshRenderer;
}

/// Writing on a wall in the player's language. The engine draws flat pictures in the
/// world as textured quads, so the picture goes onto the quad's renderer texture.
class Inscription : public mg::Component {
    MG_COMPONENT(Inscription)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateSprite();

private:
    LocalizatedSprite _localizatedSprite;
    mg::Ref<mg::MeshRenderer> _sprite;
    mg::Subscription _languageChanged;
};
