/*
 * Registers two handlers that act on the running game: one changes a mixer parameter, the other
 * measures how far an object is from the listener. Each looks up what it needs first and answers
 * with an error naming what was not found, so a result is sent only after the work succeeded.
 */
#include "App/AudioCommands.h"

#include "App/ScriptDriver.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

void InstallAudioCommands(ScriptDriver& driver) {
    driver.AddCommand("mixer", [&driver](const nlohmann::json& c) {
        const std::string path = c.at("mixer").get<std::string>();
        const std::string param = c.at("param").get<std::string>();
        // The mixer is shared per path, so this reaches every source routed through it.
        auto mixer = mg::AudioMixer::Load(path);
        if (!mixer) return driver.Error("no mixer at '" + path + "'");
        // The level is read only once the mixer is found; at() throws if the key is absent.
        if (!mixer->SetFloat(param, c.at("db").get<float>()))
            return driver.Error(path + " exposes no parameter '" + param + "'");
        driver.Result("mixer", {{"mixer", path}, {"param", param}});
    });
    driver.AddCommand("distance", [&driver](const nlohmann::json& c) {
        const std::string path = c.at("path").get<std::string>();
        mg::GameObject* target = driver.FindObject(path);
        if (!target) return driver.Error("no object at path '" + path + "'");
        auto* audio = driver.runtime().engine().GetSystem<mg::AudioSystem>();
        // A missing audio system and a missing listener end in the same error.
        mg::AudioListener* ear = audio ? audio->listener() : nullptr;
        if (!ear) return driver.Error("no listener hears the scene");
        // Straight-line distance with height included: an offset of (3, 0, 4) gives 5.
        const float m = glm::length(target->transform().position() - ear->transform().position());
        driver.Result("distance", {{"path", path}, {"m", m}});
    });
}
