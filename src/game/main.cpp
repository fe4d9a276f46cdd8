#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/QuitSignals.h"
#include "game/GameApp.h"

int main(int argc, char** argv) {
    // First, so a terminated start still runs the quit sequence once the loop runs.
    engine::QuitSignals::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "pipsaw: %s\n%s\n", error.c_str(), engine::AppOptions::Usage());
        return 2;
    }
    if (options->help || options->version) {
        std::printf("%s\n",
                    options->help ? engine::AppOptions::Usage() : engine::AppOptions::Version());
        return 0;
    }
    if (!options->CheckFiles(error)) {
        std::fprintf(stderr, "pipsaw: %s\n", error.c_str());
        return 2;
    }
    // Two copies on one data folder would overwrite each other's progress.
    auto dataFolderLock = game::GameApp::LockDataFolder(*options, error);
    if (!dataFolderLock) {
        std::fprintf(stderr, "pipsaw: %s\n", error.c_str());
        return 2;
    }
    engine::App app(*options);
    if (!app.Open(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    game::GameApp game(app, game::GameFolders::BesideExecutable(argv[0]));
    game.Start();
    return app.Run();
}
