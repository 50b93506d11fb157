#pragma once

#include <memory>
#include <type_traits>

#include "Platform/Core/Assert.h"
#include "Platform/Core/Object.h"

namespace mg {

/// A handle to a scene object that reads as empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.Life()), _ptr(other.Raw()) {}

    void Reset(T* object = nullptr) {
        _ptr = object;
        _life = object ? static_cast<const Object*>(object)->Life() : nullptr;
    }

    /// The object, or null when empty or destroyed.
    T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    /// Reaching through an empty or destroyed Ref is a bug: test it or use Get() first.
    T* operator->() const {
        T* object = Get();
        MG_ASSERT(object, "Ref used after its object was destroyed, or never set");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* o) const { return Get() == o; }

    /// Was set to an object that has since been destroyed.
    bool RefersToDestroyed() const { return _life && !_life->alive; }
    bool IsSet() const { return _life != nullptr; }

    // For conversions and the loader; game code uses Get().
    const std::shared_ptr<Liveness>& Life() const { return _life; }
    T* Raw() const { return _ptr; }

private:
    std::shared_ptr<Liveness> _life;
    T* _ptr = nullptr;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace mg
