#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"
#include "UI/GameUIScene.h"
#include "UI/UIController.h"

namespace mgtest {

/// A fresh profile in memory for as long as it lives.
struct MemoryProfile {
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    MemoryProfile() { mg::Preferences::SetCurrent(store.get()); }
    ~MemoryProfile() { mg::Preferences::SetCurrent(nullptr); }
};

/// The game interface fixture, started and running (as after the loading screen's continue).
class GameUI : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("GameUI", GameUIScene());
        w.Frames(1);
        hub = UIController::Instance();
        ASSERT_NE(hub, nullptr);
        scaleAfterStart = mg::Time::timeScale();
        mg::Time::SetTimeScale(1.f);
    }

    mg::GameObject* Obj(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    bool Active(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && g->activeInHierarchy();
    }
    /// A tap through the same hit test a finger uses; false when nothing pressable is there.
    bool Press(const std::string& path) {
        mg::GameObject* g = Obj(path);
        return g && mg::UISystem::Current()->PressWidget(*g) != nullptr;
    }
    std::string TextOf(const std::string& path) {
        mg::GameObject* g = Obj(path);
        auto* t = g ? g->GetComponent<mg::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    std::string SpriteOf(const std::string& path) {
        mg::GameObject* g = Obj(path);
        auto* i = g ? g->GetComponent<mg::Image>() : nullptr;
        return i ? i->sprite : "<no image>";
    }

    MemoryProfile profile;
    TestWorld w;
    UIController* hub = nullptr;
    float scaleAfterStart = -1.f;
};

}  // namespace mgtest
