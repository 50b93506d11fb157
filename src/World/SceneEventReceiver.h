#pragma once

#include <string>
#include <string_view>

/// A component that scene data may call by method name from a SceneEvent.
class SceneEventReceiver {
public:
    virtual ~SceneEventReceiver() = default;
    /// True when `method` is one of its calls.
    virtual bool ReceiveSceneCall(std::string_view method, const std::string& argument) = 0;
};
