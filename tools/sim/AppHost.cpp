/*
 * Runs the game headless as a series of instances over one store path. Launch builds the engine
 * host, then the game on it, and steps frames until the main menu is on top. Quit and Kill tear
 * both down, game first, and launch again; they differ in whether the quit handlers run. Seed
 * opens the store by itself and belongs before the first Launch. The folder classes signal failure
 * with an empty path.
 */
#include "AppHost.h"

#include <unistd.h>

#include <cstdlib>

#include "GameView.h"
#include "engine/app/SceneManager.h"
#include "engine/core/AppEvents.h"

namespace sim {

TempFolder::TempFolder(const std::filesystem::path& base) {
    std::error_code ec;
    const bool usable =
        !base.empty() && std::filesystem::is_directory(base, ec) && access(base.c_str(), W_OK) == 0;
    std::string pattern =
        ((usable ? base : std::filesystem::temp_directory_path()) / "pipsaw-sim-XXXXXX").string();
    // mkdtemp fills in the X's inside the string's own buffer, so pattern then holds the real
    // name. On failure path_ stays empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

DataFolder::DataFolder(const std::string& given, const std::filesystem::path& tempBase) {
    if (given.empty()) {
        temp_.emplace(tempBase);
        return;
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(given, ec);
    // Each step runs only if the one before it succeeded, so path_ is set just for a folder that
    // exists.
    if (!ec) std::filesystem::create_directories(path, ec);
    if (!ec && std::filesystem::is_directory(path, ec)) path_ = std::move(path);
}

AppHost::AppHost(Config config) : config_(std::move(config)) {}

AppHost::~AppHost() {
    if (host_) Stop(true);
}

void AppHost::Seed(const engine::json::Json& values) {
    engine::KeyValueStore store(config_.storePath);
    engine::KeyValueBatch batch;
    for (const auto& [key, value] : values.items()) {
        // This test must precede is_number, which also accepts integers: 6 is stored as an int,
        // 0.5 as a float and true as 1.
        if (value.is_number_integer())
            batch.SetInt(key, value.get<int>());
        else if (value.is_number())
            batch.SetFloat(key, value.get<float>());
        else if (value.is_boolean())
            batch.SetInt(key, value.get<bool>() ? 1 : 0);
        else if (value.is_string())
            batch.SetString(key, value.get<std::string>());
        else  // arrays and objects are stored as the compact text the game writes
            batch.SetString(key, engine::json::Dump(value));
    }
    store.Commit(batch);
}

bool AppHost::Launch(float limit) {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = config_.dataDir.string();
    options.configFile = config_.configFile;
    host_ = std::make_unique<engine::HeadlessHost>(options);
    // Each instance draws its own sequence, so a restarted app does not replay the first one.
    host_->GetWorld().GetRandom().Seed(config_.seed + static_cast<uint64_t>(instances_++));
    if (config_.onLaunch) config_.onLaunch(host_->GetWorld());
    game_ = std::make_unique<game::GameApp>(host_->GetApp(), config_.folders, config_.storePath);
    game_->Start();
    for (float t = 0; t < limit; t += engine::App::kFrameStep) {
        host_->Frames(1);
        if (TopScreen(World()) == "MainMenu") {
            if (config_.onStarted) config_.onStarted(World());
            return true;
        }
    }
    // The instance is kept after a timeout, so its world can still be looked at.
    return false;
}

void AppHost::Stop(bool quitSequence) {
    // The world's clock goes away with host_, so its time is added to the total first.
    earlierSeconds_ += World().GetTime().time;
    // A crash runs no quit handler: the store keeps what was committed before it.
    if (!quitSequence) World().Get<engine::AppEvents>() = engine::AppEvents{};
    host_->GetApp().Quit();
    // The game's statics are bound to the world and the store: GameApp unbinds them first.
    game_.reset();
    host_.reset();
}

bool AppHost::Quit() {
    Stop(true);
    return Launch();
}

bool AppHost::Kill() {
    Stop(false);
    return Launch();
}

double AppHost::GameSeconds() const {
    // After an instance of 40 seconds and 5 seconds into the next, this gives 45.
    return earlierSeconds_ + (host_ ? host_->GetWorld().GetTime().time : 0.0);
}

engine::json::Json AppHost::StoreValues() {
    engine::json::Json out = engine::json::Json::object();
    // Reads through the running game's store, so an instance must be up. A seeded boolean comes
    // back as 1 or 0.
    for (auto& [key, value] : game_->Store().Entries()) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            out[key] = engine::json::Float(*f);
        else if (const auto* s = std::get_if<std::string>(&value))
            out[key] = *s;
    }
    return out;
}

}  // namespace sim
