#pragma once

#include "Platform/Core/Component.h"

/// Marks the demon's sound object; it carries no behaviour of its own.
class DemonSound : public mg::Component {
    MG_COMPONENT(DemonSound)
};
