#pragma once

#include <string>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "World/InvolveComponent.h"
#include "World/SceneEventReceiver.h"

class InvolveLock;
class AnimatedObject;

/// A door that swings on its clip, forwards to open and backwards to close; may carry a
/// hanging lock and may be jammed by a chapter.
class InvolveDoor : public InvolveComponent, public SceneEventReceiver {
    MG_COMPONENT(InvolveDoor)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;
    bool GetInvolvePermission(const Item& item) override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;

    void Jam() { jam = true; }
    void Wedge() { jam = false; }
    /// Opens a closed door without sound and without taking its lock off.
    void OpenDoor();
    void CloseDoor();
    void OuterInvolve() { Involve(true, nullptr); }
    /// Grants the permission and opens the hanging lock, if any.
    void RemoveLock();
    /// Hangs a new lock made from the template object `lockTemplate` at the spawn point.
    void HandLock(const std::string& lockTemplate);
    void ChangeSpeed(float speed) { _speed = speed; }

    bool IsOpened() const { return _isOpened; }
    InvolveLock* Lock() const { return _lock.Get(); }
    bool HaveLock() const { return _lock.Get() != nullptr; }
    bool Jamed() const { return jam; }

    bool jam = false;

private:
    bool ClipPlaying() const;
    void Swing();

    bool _isOpened = false;
    mg::Ref<mg::GameObject> _lockSpawnPoint;
    mg::Ref<InvolveLock> _lock;
    std::vector<mg::AudioClipHandle> _openDoorAudios;
    mg::AudioClipHandle _openDoorAudio;
    mg::AudioClipHandle _closeDoorAudio;
    mg::Ref<AnimatedObject> _animatedObject;
    float _speed = 1.f;
};
