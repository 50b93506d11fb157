/*
 * Owns the added documents and an optional SceneLoader and serves both through SceneSource, so
 * callers begin a load without knowing which of them answers.
 */
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Platform/SceneData/SceneLoader.h"

namespace mg {

/// Scenes held in memory (tests, tools), falling back to content files.
class MemorySceneSource : public SceneSource {
public:
    explicit MemorySceneSource(std::unique_ptr<SceneLoader> files = nullptr) : _files(std::move(files)) {}

    // Adding a name twice replaces the earlier document.
    void Add(const std::string& name, Json document) { _documents[name] = std::move(document); }
    bool Exists(const std::string& name) const override;
    std::unique_ptr<PendingSceneLoad> Begin(const std::string& name, std::string& error) override;
    // Null when no loader was given; ownership stays here.
    SceneLoader* files() const { return _files.get(); }

private:
    std::unique_ptr<SceneLoader> _files;
    std::map<std::string, Json> _documents;
};

}  // namespace mg
