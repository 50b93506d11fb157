#include "World/GlobalMusicTrigger.h"

#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"

void GlobalMusicTrigger::Visit(mg::FieldVisitor& v) {
    v("_music", _music);
}

void GlobalMusicTrigger::OnTriggerEnter(mg::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = PlayerController::Instance())
        if (auto* audio = player->AudioController()) audio->GlobalThemeChange(_music);
}
