#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mg {

/// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Liveness {
    bool alive = true;
};

/// Base of everything that lives in a scene: game objects and components.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t InstanceId() const { return _id; }
    /// False once destroyed (the end of the frame after Destroy).
    bool IsAlive() const { return _life->alive; }
    /// True from the Destroy call on.
    bool IsDestroyRequested() const { return _destroyRequested; }
    const std::shared_ptr<Liveness>& Life() const { return _life; }

protected:
    Object();
    void MarkDestroyRequested() { _destroyRequested = true; }
    void MarkDead() { _life->alive = false; }

private:
    friend class Engine;
    std::string _name;
    std::uint64_t _id;
    std::shared_ptr<Liveness> _life;
    bool _destroyRequested = false;
};

}  // namespace mg
