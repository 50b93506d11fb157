#pragma once

#include "World/InvolveComponent.h"

/// A pane of glass that is smashed with a tool; loud.
class InvolveGlassObstacle : public InvolveComponent {
    MG_COMPONENT(InvolveGlassObstacle)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    /// The breakable window: its particles burst and its panes disappear.
    mg::Ref<mg::GameObject> _window;
};
