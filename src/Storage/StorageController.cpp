/*
 * Maps record names to files in one data folder and leaves their contents to BinarySave. Init has
 * to run first: it settles the folder, and until then PathOf refuses every name. Reading, saving
 * and deleting all go through PathOf and do nothing further when it returns an empty path.
 */
#include "Storage/StorageController.h"

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Storage/BinarySave.h"

void StorageController::Init() {
    std::filesystem::path folder = mg::Files::PersistentDataPath() / "GameData";
    std::string error;
    if (!mg::Files::EnsureDirectory(folder, &error)) mg::Log::Error("Item data: " + error);
    // A save killed between writing and renaming leaves its temporary; nothing else removes it.
    mg::Files::SweepStaleTemporaries(folder);
    // A non-empty path is what PathOf takes as the sign that Init has run; it is set even if
    // creating the folder failed.
    _dataPath = folder.string() + "/";
}

std::string StorageController::PathOf(const std::string& name) const {
    if (_dataPath.empty()) {
        mg::Log::Error("Item data: the storage is not initialised; \"" + name + "\" is not touched");
        return {};
    }
    // Names are look ids; anything that could leave the folder is a caller's mistake.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        mg::Log::Error("Item data: \"" + name + "\" is not a record name");
        return {};
    }
    // The name "Main" gives "GameData/Main.dat" under the persistent data folder.
    return _dataPath + name + _fileFormat;
}

void StorageController::SaveToFile(const std::string& name, const ItemInfo& obj) {
    std::string path = PathOf(name);
    // The result can be dropped because BinarySave has already logged a failure.
    if (!path.empty()) BinarySave::Save(path, obj);
}

std::optional<ItemInfo> StorageController::GetFromFile(const std::string& name) {
    std::string path = PathOf(name);
    if (path.empty()) return std::nullopt;
    return BinarySave::GetSave(path);
}

void StorageController::DeleteSave(const std::string& name) {
    std::string path = PathOf(name);
    if (!path.empty()) BinarySave::Delete(path);
}
