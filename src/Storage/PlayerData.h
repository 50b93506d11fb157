#pragma once

#include <string>

#include "Core/CrossSceneSingelton.h"
#include "Enums/GameEnums.h"

/// The player's profile in the preferences store. Getters read the store again, setters
/// write it at once: the store is the only source of truth.
class PlayerData : public CrossSceneSingelton<PlayerData> {
    MG_COMPONENT(PlayerData)
public:
    void Visit(mg::FieldVisitor& v) override;

    ChapterNumber LastOpenedChapter();
    /// One to Five are stored; Continue and Ghost leave the store as it is.
    void SetLastOpenedChapter(ChapterNumber chapter);
    int FearWardCount();
    void SetFearWardCount(int count);
    bool FearWardUsed();
    void SetFearWardUsed(bool used);
    bool PrivacyPolicyAccepted();
    void SetPrivacyPolicyAccepted(bool accepted);
    void AddFearWard(int add);

    static void SetBool(const std::string& key, bool state);
    static bool GetBool(const std::string& key);

private:
    ChapterNumber _lastOpenedChapter = ChapterNumber::One;
    int _fearWardCount = 0;
    bool _fearWardUsed = false;
    bool _privacyPolicyAccepted = false;
};
