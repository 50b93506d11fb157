/*
 * Finds the object under a new touch, casting at most one ray for a frame and input system, and
 * shares the answer among callers through function statics.
 */
#include "World/WorldTap.h"

#include <cstdint>

#include "Platform/Core/Ref.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/RaycastHit.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/UI/UISystem.h"

mg::GameObject* WorldTap::TappedThisFrame() {
    // No frame count a game reaches equals this largest value, so the first call does the work.
    static std::uint64_t castOnFrame = ~std::uint64_t(0);
    static const mg::InputSystem* castFor = nullptr;
    static mg::Ref<mg::GameObject> tapped;
    auto* input = mg::InputSystem::Current();
    if (castOnFrame == mg::Time::frameCount() && castFor == input) return tapped.Get();
    // Stamped before the early return, so a frame without a touch is remembered as null too.
    castOnFrame = mg::Time::frameCount();
    castFor = input;
    tapped.Reset();
    auto* camera = mg::Camera::main();
    auto* ui = mg::UISystem::Current();
    if (!input || !camera || !ui || !input->worldTouchBegan()) return nullptr;
    mg::RaycastHit hit;
    if (mg::Physics::Raycast(camera->ScreenPointToRay(input->worldTouchPosition(), ui->screenSize()),
                             mg::Physics::kInfinity, mg::Physics::kDefaultRaycastLayers, hit))
        tapped = hit.gameObject;
    return tapped.Get();
}
