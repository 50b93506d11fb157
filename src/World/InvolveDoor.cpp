/*
 * Swings a door by playing one clip in either direction, with _isOpened deciding which way comes
 * next. Involve is the full route: it checks permission, jam and a running clip, takes the lock
 * off when opening, then swings and plays a sound. OpenDoor and CloseDoor skip those checks and
 * act only when the door is in the opposite state. Scene events reach these methods by name
 * through ReceiveSceneCall.
 */
#include "World/InvolveDoor.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "World/AnimatedObject.h"
#include "World/InvolveLock.h"

void InvolveDoor::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_isOpened", _isOpened);
    v("_lockSpawnPoint", _lockSpawnPoint);
    v("_lock", _lock);
    v("_openDoorAudios", _openDoorAudios);
    v("_openDoorAudio", _openDoorAudio);
    v("_closeDoorAudio", _closeDoorAudio);
    v("_animatedObject", _animatedObject);
    v("jam", jam);
    v("_speed", _speed);
}

bool InvolveDoor::GetInvolvePermission(const Item& item) {
    // A jammed door turns down even the right item, and the permission stays as it was.
    if (jam) return false;
    return InvolveComponent::GetInvolvePermission(item);
}

bool InvolveDoor::ClipPlaying() const {
    auto* a = monoHelper.animation();
    return a && a->isPlaying();
}

void InvolveDoor::Swing() {
    auto* a = monoHelper.animation();
    if (a && a->clip) {
        const std::string& name = a->clip->name();
        a->Play(name);
        // Set after Play: opening runs the clip from its start, closing from its end backwards.
        if (auto* state = a->GetState(name)) {
            // Uses the state before the flip below: for an open door with _speed 2 the clip starts
            // at 1 and runs at -2, for a closed one it starts at 0 and runs at 2.
            state->SetNormalizedTime(_isOpened ? 1.f : 0.f);
            state->speed = _isOpened ? -_speed : _speed;
        }
    }
    // Flips when the swing starts, not when it ends, and also when there is no clip. Code after
    // Swing, such as the choice of sound in Involve, therefore sees the new state.
    _isOpened = !_isOpened;
}

void InvolveDoor::Involve(bool makeNoize, Callback callback) {
    // Without the clip check, a second use in mid-swing would restart the clip from one end and
    // make the door jump.
    if (!HaveInvolvePermission() || jam || ClipPlaying()) return;
    if (!_isOpened) {
        // Has to come before Swing, which flips the state this branch depends on; closing leaves
        // lock and companion alone.
        RemoveLock();
        if (auto* companion = _animatedObject.Get()) companion->Play();
    }
    Swing();
    // A filled list wins over the two single sounds and serves both directions. With an empty
    // list, _isOpened already tells the new state, so true picks the opening sound.
    if (!_openDoorAudios.empty())
        monoHelper.PlayAudio(_openDoorAudios[mg::Random::Range(0, int(_openDoorAudios.size()))]);
    else if (_isOpened && _openDoorAudio)
        monoHelper.PlayAudio(_openDoorAudio);
    else if (!_isOpened && _closeDoorAudio)
        monoHelper.PlayAudio(_closeDoorAudio);
    // The callback runs one second later, while OnInvolved fires within this call.
    if (callback) StartRoutine(MonoHelper::Delay(callback, 1.f));
    if (makeNoize) monoHelper.MakeNoize();
    mg::Log::Warning("DOOR IS INVOLVED AND NOW EVENT WILL FIRE");
    OnInvoledEvent();
}

void InvolveDoor::OpenDoor() {
    if (_isOpened) return;
    OnInvoledEvent();
    Swing();
}

void InvolveDoor::CloseDoor() {
    if (_isOpened) Swing();
}

void InvolveDoor::RemoveLock() {
    // The permission is granted whether or not a lock hangs here. The lock's own Involve still
    // tests the lock's permission and returns early without it.
    SetPermission(true);
    if (auto* lock = _lock.Get()) lock->Involve(true, nullptr);
}

void InvolveDoor::HandLock(const std::string& lockTemplate) {
    auto* point = _lockSpawnPoint.Get();
    if (!point) {
        mg::Log::Error("No lock spawn point: " + gameObject().name());
        return;
    }
    std::string error;
    mg::SceneLoader loader(mg::Files::ContentPath());
    mg::GameObject* lockObject = loader.Instantiate(lockTemplate, *gameObject().scene(), error);
    if (!lockObject) {
        mg::Log::Error("Cannot hang lock '" + lockTemplate + "': " + error);
        return;
    }
    auto& t = lockObject->transform();
    t.SetParent(&point->transform(), false);
    // Clears whatever local pose the template had, so the lock sits exactly on the spawn point.
    // This must follow SetParent, since the values are relative to the new parent.
    t.SetLocalPosition(mg::Vector3(0.f));
    t.SetLocalScale(mg::Vector3(1.f));
    t.SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
    // Replaces the earlier reference; a template without an InvolveLock on its root leaves the
    // door with no lock.
    _lock.Reset(lockObject->GetComponent<InvolveLock>());
}

// Names are matched exactly and the argument is ignored; false tells the caller that the door does
// not know the method.
bool InvolveDoor::ReceiveSceneCall(std::string_view method, const std::string&) {
    if (method == "OpenDoor")
        OpenDoor();
    else if (method == "CloseDoor")
        CloseDoor();
    else if (method == "OuterInvolve")
        OuterInvolve();
    else if (method == "RemoveLock")
        RemoveLock();
    else if (method == "Jam")
        Jam();
    else if (method == "Wedge")
        Wedge();
    else
        return false;
    return true;
}
