#pragma once

#include <string>

#include "Core/CrossSceneSingelton.h"

/// Remembers a scene name under the preference key "SceneNumber".
class SceneNameSaver : public CrossSceneSingelton<SceneNameSaver> {
    MG_COMPONENT(SceneNameSaver)
public:
    static constexpr const char* kKey = "SceneNumber";

    void Visit(mg::FieldVisitor& v) override;
    /// Reads the stored name ("" when absent) and keeps it.
    std::string PreviosScene();
    /// Keeps the name in memory only.
    void SetPreviosScene(const std::string& name) { previosScene = name; }
    void SaveCurrentSceneName();
    void ClearSaveScene();

private:
    std::string previosScene;
};
