#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// A button that opens a web page in the system browser.
class UrlButton : public mg::Component {
    MG_COMPONENT(UrlButton)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void OpenUrl();

private:
    std::string siteUrl;
    mg::Subscription _click;
};
