/*
 * Spins the object about its own chosen axes in LateUpdate, optionally from a random angle and in
 * a random direction.
 */
#include "World/ObjectRotator.h"

#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"

void ObjectRotator::Visit(mg::FieldVisitor& v) {
    v("_rotationSpeed", _rotationSpeed);
    v("_randomizeStartRotation", _randomizeStartRotation);
    v("_x", _x);
    v("_y", _y);
    v("_z", _z);
}

mg::Vector3 ObjectRotator::Axes() const {
    return {_x ? 1.f : 0.f, _y ? 1.f : 0.f, _z ? 1.f : 0.f};
}

void ObjectRotator::Awake() {
    if (!_randomizeStartRotation) return;
    mg::Vector3 start = Axes();
    // Only chosen axes get a random angle, in whole degrees from 0 to 359.
    for (int i = 0; i < 3; ++i)
        if (start[i] != 0.f) start[i] = float(mg::Random::Range(0, 360));
    transform().SetLocalRotation(transform().localRotation() * mg::Math::Euler(start));
}

void ObjectRotator::OnEnable() {
    // The direction is drawn at each enabling, so an object hidden and shown again may turn the
    // other way.
    if (_randomizeStartRotation && mg::Random::Value() < 0.5f) _rotationSpeed = -_rotationSpeed;
}

void ObjectRotator::LateUpdate() {
    // A speed of 3 over a 0.02 s frame gives 3 * 0.02 * 10 = 0.6 degrees, or 30 degrees a second.
    mg::Vector3 step = Axes() * (_rotationSpeed * mg::Time::deltaTime() * 10.f);
    transform().SetLocalRotation(transform().localRotation() * mg::Math::Euler(step));
}
