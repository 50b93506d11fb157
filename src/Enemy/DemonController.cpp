/*
 * CreateDemon places a template in front of the player, plays the voice at once and starts two
 * separate timers, one to remove the demon and one for the hit sound. The sounds do not depend on
 * the model: if it cannot be made, an error is logged and they still play. Awake must run first,
 * as it prepares the helper that plays them.
 */
#include "Enemy/DemonController.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Player/PlayerController.h"

namespace {
constexpr float kDistance = 2.6f;
constexpr float kDrop = 0.9f;
constexpr float kShowTime = 2.f;
// The hit comes 0.6 s before the demon is removed (2 - 1.4).
constexpr float kHitDelay = 1.4f;
}  // namespace

void DemonController::Visit(mg::FieldVisitor& v) {
    v("_hit", _hit);
    v("_voice", _voice);
    v("_demonTemplate", _demonTemplate);
}

void DemonController::Awake() {
    _help.Init(gameObject());
}

void DemonController::CreateDemon() {
    auto* player = PlayerController::Instance();
    if (!player) {
        mg::Log::Error("No player to show the demon to");
        return;
    }
    const mg::Vector3 at = player->transform().position();
    const mg::Vector3 s = at + player->transform().forward() * kDistance;
    // From the demon's spot back to the player. It is taken before the drop below, so lowering the
    // body does not tilt it.
    const mg::Quaternion facing = mg::Math::LookRotation(at - s);

    std::string error;
    mg::SceneLoader loader(mg::Files::ContentPath());
    mg::GameObject* demon =
        _demonTemplate.empty() ? nullptr : loader.Instantiate(_demonTemplate, *gameObject().scene(), error);
    if (demon) {
        // For a player at (0, 1, 0) looking along (0, 0, 1), the demon stands at (0, 0.1, 2.6).
        demon->transform().SetPositionAndRotation(s - mg::Vector3(0.f, kDrop, 0.f), facing);
        mg::Ref<mg::GameObject> shown(demon);
        StartRoutine(MonoHelper::Delay([shown] { mg::Destroy(shown.Get()); }, kShowTime));
    } else {
        mg::Log::Error("Cannot show the demon '" + _demonTemplate + "': " + error);
    }

    if (_voice) _help.PlayOneShotAudio(_voice);
    // A Ref, so the delayed call can tell whether this component still exists 1.4 s later.
    mg::Ref<DemonController> self(this);
    StartRoutine(MonoHelper::Delay(
        [self] {
            if (auto* d = self.Get())
                if (d->_hit) d->_help.PlayOneShotAudio(d->_hit);
        },
        kHitDelay));
}
