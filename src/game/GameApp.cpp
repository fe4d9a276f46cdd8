/*
 * Wires the game's services to the engine and shows the first scene. The constructor loads the
 * settings, opens the key-value store, then hands both, with the world, to classes that keep them
 * in static bindings; the destructor undoes those bindings. Device details come from the store and
 * settings, and the download and network services are then configured with them. Start registers
 * two scene builders by name, loads the first and tells the engine when input counts.
 */
#include "game/GameApp.h"

#include "core/DelayToInvoke.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Scenes.h"
#include "game/SpriteCatalog.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/play/JigsawSettings.h"
#include "services/MiscUtils.h"
#include "services/NetworkUtils.h"
#include "ui/UIManager.h"

namespace game {

GameFolders GameFolders::BesideExecutable(const std::string& executablePath) {
    // Made absolute first, because a bare program name has an empty parent path. For example,
    // /opt/game/bin/dice gives /opt/game/bin here, then /opt/game/assets and /opt/game/config.
    std::filesystem::path bin = std::filesystem::absolute(executablePath).parent_path();
    return {bin.parent_path() / "assets", bin.parent_path() / "config"};
}

GameApp::GameApp(engine::App& app, GameFolders folders, std::string storePath)
    : app_(app), folders_(std::move(folders)) {
    const engine::AppOptions& o = app.Options();
    std::string configFile =
        o.configFile.empty() ? (folders_.config / "settings.json").string() : o.configFile;
    settings_ = engine::Settings::Load(configFile);
    appFolders_ =
        std::make_unique<engine::AppFolders>(DataDir(o), (folders_.assets / "builtin").string());
    store_ = std::make_unique<engine::KeyValueStore>(storePath.empty() ? appFolders_->StorePath()
                                                                       : storePath);
    ApplicationModel::Bind(*store_, &app.GetWorld());
    ZEPT::JigsawDataController::Bind(*store_);
    ZEPT::JigsawPieceCalculator::Bind(
        store_.get(), ZEPT::JigsawPieceSettings::Load(folders_.config / "pieces.json"));
    ZEPT::JigsawSettings::Bind(folders_.config);
    JigsawDiceInGameData::Bind(store_.get());

    engine::World& world = app.GetWorld();
    auto& assets = world.Get<engine::Assets>();
    assets.SetFolder(folders_.assets);
    LoadSpriteCatalog(assets, folders_.assets / "sprites.json");
    world.Get<engine::AudioPlayer>().Open(world, folders_.assets);
    engine::EventSystem::Of(world);
    DelayToInvoke::Bind(world);
    device_ = engine::DeviceInfo::Detect(*store_, settings_);
    world.Get<ZEPT::JigsawDownloadCache>().Configure(settings_, *appFolders_, device_);
    // Replaced before the Bind below takes the member's address; the handler opens nothing and
    // returns false.
    if (o.headless) opener_ = engine::UrlOpener([](const std::string&) { return false; });
    MiscUtils::Bind({&world, store_.get(), &opener_, &device_, &settings_});
    auto& network = world.Get<NetworkUtils>();
    network.Configure(settings_, device_);
    network.ReportFirstOpenOnce(*store_);
}

std::string GameApp::DataDir(const engine::AppOptions& options) {
    // The constructor and LockDataFolder both resolve the folder here, so the folder locked is the
    // one the app uses for the same options.
    return options.dataDir.empty() ? engine::AppFolders::DefaultDataDir() : options.dataDir;
}

std::unique_ptr<engine::FolderLock> GameApp::LockDataFolder(const engine::AppOptions& options,
                                                            std::string& error) {
    return engine::FolderLock::Acquire(DataDir(options), error);
}

// The body runs before the members are destroyed, so the unbinding happens while the store and
// settings still exist.
GameApp::~GameApp() {
    MiscUtils::Unbind();
    ApplicationModel::Unbind();
    ZEPT::JigsawDataController::Unbind();
    ZEPT::JigsawPieceCalculator::Unbind();
    ZEPT::JigsawSettings::Unbind();
    JigsawDiceInGameData::Unbind();
}

void GameApp::Start() {
    auto& scenes = GetWorld().Get<engine::SceneManager>();
    // The builders capture this object, so it must outlive any loading of these scenes.
    scenes.Register("PreLoading",
                    [this](engine::Node& root) { return BuildLoadingScene(*this, root); });
    scenes.Register("MainScene",
                    [this](engine::Node& root) { return BuildMainScene(*this, root); });
    scenes.LoadScene("PreLoading");
    // The game takes input once the main menu is the top screen.
    app_.SetInteractiveCheck([&world = GetWorld()] {
        // Looked up at each check, since there may be no manager yet; until there is one, the
        // answer is false.
        const ZEPT::UIManager* manager = ZEPT::UIManager::Instance(world);
        if (!manager) return false;
        auto stack = manager->Stack();
        // The empty test comes first because back() needs an element. With a popup above the main
        // menu the result is false.
        return !stack.empty() && stack.back() == manager->getUiBase(ZEPT::UIType::MainMenu);
    });
}

}  // namespace game
