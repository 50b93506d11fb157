/*
 * Keeps a scene name both in the preferences and in memory, with the stored one taking over
 * whenever PreviosScene() reads it.
 */
#include "Core/SceneNameSaver.h"

#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

void SceneNameSaver::Visit(mg::FieldVisitor& v) {
    v.State("previosScene", previosScene);
}

std::string SceneNameSaver::PreviosScene() {
    previosScene = mg::Preferences::GetString(kKey);
    return previosScene;
}

void SceneNameSaver::SaveCurrentSceneName() {
    mg::Scene* active = mg::Engine::Current()->scenes().GetActiveScene();
    std::string name = active ? active->name() : "";
    mg::Preferences::SetString(kKey, name);
    // Read back from the store so that memory holds what a later PreviosScene() would return.
    previosScene = mg::Preferences::GetString(kKey);
    mg::Log::Info("Scene" + name + " saved.");
}

void SceneNameSaver::ClearSaveScene() {
    mg::Preferences::SetString(kKey, "");
    mg::Log::Info("SceneNumber deleted");
}
