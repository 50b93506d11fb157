/*
 * Keeps a list of outlined objects and hangs a helper on each, which owns its screen pointer.
 * Outline only forwards the request to the quest service; AddOutlineObj does the listing and
 * creates the pointers, and UnOutline clears them all together. The instance registers itself as
 * the second sight service in Awake and withdraws in OnDestroy.
 */
#include "Enemy/SecondSight.h"

#include <algorithm>

#include "Core/GameServices.h"
#include "Enemy/SecondSightHelper.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "UI/PointersController.h"

void SecondSight::Awake() {
    InitSingelton();
    DisableOutlining();
    GameServices::SecondSight().Register(*this);
}

void SecondSight::OnDestroy() {
    GameServices::SecondSight().Clear(*this);
}

void SecondSight::Outline() {
    // The current chapter's own list, read now: what it removed since is no longer pointed at.
    if (auto* quests = GameServices::Quests().Get()) quests->UseSecondSight();
}

void SecondSight::AvalibleFindObjects(const std::vector<mg::GameObject*>& findObjects) {
    _avalibleFindObjects = true;
    for (auto* obj : findObjects)
        if (obj && !obj->GetComponent<SecondSightHelper>()) obj->AddComponent<SecondSightHelper>();
}

void SecondSight::AddOutlineObj(const std::vector<mg::GameObject*>& objs) {
    // Checked before the list is touched, so a call without the controller leaves no object marked
    // as outlined and can be repeated later.
    auto* pointers = PointersController::Instance();
    if (!pointers) {
        mg::Log::Error("Second sight has no pointers controller");
        return;
    }
    for (auto* obj : objs) {
        if (!obj) continue;
        const bool listed = std::any_of(_objs.begin(), _objs.end(),
                                        [obj](const mg::Ref<mg::GameObject>& o) { return o.Get() == obj; });
        // Listed objects are skipped, so an object passed twice gets one pointer.
        if (listed) continue;
        _objs.emplace_back(obj);
        auto* helper = obj->GetComponent<SecondSightHelper>();
        if (!helper) helper = obj->AddComponent<SecondSightHelper>();
        helper->AddPointer(pointers->CreatePointer(obj));
    }
}

// A null object still clears every pointer and the list; the flag drops only when the object
// carried a helper.
void SecondSight::UnOutline(mg::GameObject* obj) {
    if (obj)
        if (auto* helper = obj->GetComponent<SecondSightHelper>()) {
            // The found object may have a helper without being in the list, so its pointer is
            // removed here directly.
            helper->DestroyPointer();
            mg::Destroy(helper);
            _avalibleFindObjects = false;
        }
    // Must come before the list is cleared, since it finds the remaining pointers through that
    // list.
    DisableOutlining();
    _objs.clear();
}

void SecondSight::DisableOutlining() {
    for (auto& ref : _objs)
        if (auto* obj = ref.Get())
            if (auto* helper = obj->GetComponent<SecondSightHelper>()) helper->DestroyPointer();
}
