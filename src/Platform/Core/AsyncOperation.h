#pragma once

#include <functional>

namespace mg {

/// A scene load or unload that completes over several frames.
class AsyncOperation {
public:
    /// 0..1; reaches 1 only once the operation is done.
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    /// Called once when done (also when set after completion).
    void SetCompleted(std::function<void()> callback) {
        if (_done) {
            if (callback) callback();
        } else {
            _completed = std::move(callback);
        }
    }

    void SetProgress(float p) { _progress = p < 0.f ? 0.f : (p > 0.9999f && !_done ? 0.9999f : p); }
    void Complete() {
        _done = true;
        _progress = 1.f;
        if (_completed) {
            auto c = std::move(_completed);
            _completed = nullptr;
            c();
        }
    }

private:
    float _progress = 0.f;
    bool _done = false;
    std::function<void()> _completed;
};

}  // namespace mg
