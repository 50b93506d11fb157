/*
 * Switches the player's music to this clip when a collider tagged Player enters and resets it when
 * one leaves. Other colliders are ignored, and nothing happens while there is no player.
 */
#include "World/MusicTrigger.h"

#include "Core/GameServices.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"

void MusicTrigger::Visit(mg::FieldVisitor& v) {
    v("_music", _music);
}

void MusicTrigger::OnTriggerEnter(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = GameServices::Player().Get()) player->ChangeGameMusic(_music);
}

void MusicTrigger::OnTriggerExit(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = GameServices::Player().Get()) player->ResetGameMusic();
}
