#pragma once

#include "Platform/SceneData/EnumTraits.h"

/// Where a sprite animation controller stands.
enum class AnimationState { InProgress = 0, Wait = 1, Stopping = 2, InLoop = 3 };

// Qualified: the names macro opens the engine namespace, which has a class of this name.
MG_ENUM_NAMES(::AnimationState, {"InProgress", ::AnimationState::InProgress},
              {"Wait", ::AnimationState::Wait}, {"Stopping", ::AnimationState::Stopping},
              {"InLoop", ::AnimationState::InLoop});
