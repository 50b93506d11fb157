/*
 * Gives objects rising ids and clears the shared liveness flag on destruction.
 */
#include "Platform/Core/Object.h"

namespace mg {
namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _life(std::make_shared<Liveness>()) {}

Object::~Object() {
    _life->alive = false;
}

}  // namespace mg
