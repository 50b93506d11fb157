/*
 * Puts the picture for the current language on the quad's texture, at start and again on every
 * language change until the object is destroyed.
 */
#include "World/Inscription.h"

#include "Core/Localization.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/SceneData/FieldVisitor.h"

void Inscription::Visit(mg::FieldVisitor& v) {
    v("_localizatedSprite", _localizatedSprite);
}

void Inscription::Awake() {
    _sprite.Reset(gameObject().GetComponent<mg::MeshRenderer>());
}

void Inscription::Start() {
    _languageChanged = Localization::OnChangeLocalization.Subscribe([this] { UpdateSprite(); });
    // The event reports only later changes, so the first picture has to be set here.
    UpdateSprite();
}

void Inscription::OnDestroy() {
    _languageChanged.Reset();
}

void Inscription::UpdateSprite() {
    if (auto* r = _sprite.Get()) r->texture = _localizatedSprite.Sprite();
}
