/*
 * Passes the scene-set clip to the player's GlobalThemeChange when a collider tagged Player
 * enters; without a registered player nothing happens.
 */
#include "World/GlobalMusicTrigger.h"

#include "Core/GameServices.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"

void GlobalMusicTrigger::Visit(mg::FieldVisitor& v) {
    v("_music", _music);
}

void GlobalMusicTrigger::OnTriggerEnter(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = GameServices::Player().Get()) player->GlobalThemeChange(_music);
}
