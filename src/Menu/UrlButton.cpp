/*
 * Opens siteUrl, a field visited with the scene data, when the button on the same object is
 * clicked; without a button nothing is subscribed.
 */
#include "Menu/UrlButton.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Device/Device.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void UrlButton::Visit(mg::FieldVisitor& v) {
    v("siteUrl", siteUrl);
}

void UrlButton::Awake() {
    if (auto* button = GetComponent<mg::Button>()) _click = button->onClick.Subscribe([this] { OpenUrl(); });
}

void UrlButton::OnDestroy() {
    _click = {};
}

void UrlButton::OpenUrl() {
    mg::Device::OpenURL(siteUrl);
}
