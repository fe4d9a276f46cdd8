#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Settings.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/Files.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// Where the shipped files are: the generated art and sounds, and the configuration assets.
struct GameFolders {
    std::filesystem::path assets;
    std::filesystem::path config;
    // Next to the program: <bin>/../assets and <bin>/../config.
    static GameFolders BesideExecutable(const std::string& executablePath);
};

// What a scene file and its assets hold, in code: the app's services, the scenes "PreLoading"
// and "MainScene", and the first scene shown.
class GameApp {
  public:
    // `storePath` empty: the data folder's store file; KeyValueStore::kInMemory for tests.
    GameApp(engine::App& app, GameFolders folders, std::string storePath = {});
    ~GameApp();

    // The data folder the options name, else the user's data folder.
    static std::string DataDir(const engine::AppOptions& options);
    // Takes the data folder for this run, before anything in it is opened: null, with `error`
    // set, when another copy of the game holds it or it cannot be locked.
    static std::unique_ptr<engine::FolderLock> LockDataFolder(const engine::AppOptions& options,
                                                              std::string& error);

    // Registers the scenes and shows the loading screen, which builds the main scene.
    void Start();

    engine::World& GetWorld() { return app_.GetWorld(); }
    const engine::AppOptions& Options() const { return app_.Options(); }
    engine::KeyValueStore& Store() { return *store_; }
    const engine::Settings& GetSettings() const { return settings_; }
    const GameFolders& Folders() const { return folders_; }
    // What the support mail reports; tests may rewrite it.
    engine::DeviceInfo& Device() { return device_; }
    // Takes the mail and store links; a headless run hands them to nothing.
    engine::UrlOpener& Opener() { return opener_; }
    const engine::AppFolders& AppFolders() const { return *appFolders_; }

  private:
    engine::App& app_;
    GameFolders folders_;
    engine::Settings settings_;
    std::unique_ptr<engine::AppFolders> appFolders_;
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::DeviceInfo device_;
    engine::UrlOpener opener_;
};

}  // namespace game
