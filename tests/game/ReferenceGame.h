#pragma once
// The whole game headless on the 1080 × 1920 reference screen, for tests that draw it.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/render/Screen.h"
#include "game/GameApp.h"
#include "support/TestPaths.h"

namespace testing_support {

// Makes `host` and `game` in data folder `dataDir` with the store at `storePath`, and starts the
// game; nothing is stepped yet.
inline void StartReferenceGame(std::unique_ptr<engine::HeadlessHost>& host,
                               std::unique_ptr<game::GameApp>& game,
                               const std::filesystem::path& dataDir, const std::string& storePath) {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    host = std::make_unique<engine::HeadlessHost>(options);
    host->GetWorld().Get<engine::Screen>().Resize(1080, 1920);
    game = std::make_unique<game::GameApp>(
        host->GetApp(), game::GameFolders{BuildDir() / "assets", BuildDir() / "config"}, storePath);
    game->Start();
}

}  // namespace testing_support
