#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Core/AsyncOperation.h"

/// A screen shown while a scene loads behind it.
class ILoadingScreen {
public:
    using Callback = std::function<void()>;
    virtual ~ILoadingScreen() = default;
    virtual std::string Scene() const = 0;
    virtual void Shown(Callback callback) = 0;
    virtual void Hide(Callback callback) = 0;
    virtual void AddProgress(std::shared_ptr<mg::AsyncOperation> operation) = 0;
};
