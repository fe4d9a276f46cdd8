#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameApp.h"

namespace sim {

// One running copy of the game, headless at the fixed frame step, on a store that outlives it:
// a quit or a crash is followed by a new instance on the same store, as a player reopening the
// app would see it.
class AppHost {
  public:
    struct Config {
        game::GameFolders folders;
        std::filesystem::path dataDir;  // the app's data folder (cache, analytics)
        std::string storePath;          // a file, or KeyValueStore::kInMemory for one instance
        uint64_t seed = 1;
        // Runs on each new instance's world before the game starts (watchers attach here).
        std::function<void(engine::World&)> onLaunch;
        std::string configFile = {};  // the settings; empty: the shipped ones
        // Runs on each instance's world once it has reached its main menu (tests put their own
        // services into the scene here).
        std::function<void(engine::World&)> onStarted = {};
    };

    explicit AppHost(Config config);
    ~AppHost();

    // Writes the values into the store before any instance reads it.
    void Seed(const engine::json::Json& values);
    // Starts an instance and advances through the loading screen to the main menu (at most
    // `limit` game seconds). False when the menu never showed.
    bool Launch(float limit = 30);
    // The app's quit sequence, then a new instance.
    bool Quit();
    // The app dropped without its quit sequence, then a new instance.
    bool Kill();

    engine::HeadlessHost& Host() { return *host_; }
    engine::World& World() { return host_->GetWorld(); }
    game::GameApp& Game() { return *game_; }
    // Game seconds of every instance so far.
    double GameSeconds() const;
    // Every key and value of the store, as stored.
    engine::json::Json StoreValues();

  private:
    void Stop(bool quitSequence);

    Config config_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<game::GameApp> game_;
    double earlierSeconds_ = 0;
    int instances_ = 0;
};

// A fresh folder under `base` (the system's temporary folder when empty or missing), removed
// with the object.
class TempFolder {
  public:
    explicit TempFolder(const std::filesystem::path& base = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The data folder of a run: the one given (made absolute, created when missing, and kept), or a
// fresh TempFolder under `tempBase` when none is given.
class DataFolder {
  public:
    DataFolder(const std::string& given, const std::filesystem::path& tempBase = {});
    // Empty when the given folder cannot be made.
    const std::filesystem::path& Path() const { return temp_ ? temp_->Path() : path_; }

  private:
    std::optional<TempFolder> temp_;
    std::filesystem::path path_;
};

}  // namespace sim
