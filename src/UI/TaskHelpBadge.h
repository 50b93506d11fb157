#pragma once

#include "Platform/Core/Component.h"

/// The small badge on the task window's hint button: it shows until the hint has been used
/// once on this profile.
class TaskHelpBadge : public mg::Component {
    MG_COMPONENT(TaskHelpBadge)
public:
    static constexpr const char* kKey = "UseReward";

    void Show();
    void Hide();
    void Use();
};
