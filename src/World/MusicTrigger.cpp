#include "World/MusicTrigger.h"

#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"

void MusicTrigger::Visit(mg::FieldVisitor& v) {
    v("_music", _music);
}

void MusicTrigger::OnTriggerEnter(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = PlayerController::Instance())
        if (auto* audio = player->AudioController()) audio->ChangeGameMusic(_music);
}

void MusicTrigger::OnTriggerExit(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = PlayerController::Instance())
        if (auto* audio = player->AudioController()) audio->ResetGameMusic();
}
