#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game's command line.
struct AppOptions {
    bool headless = false;
    int frames = -1;         // quit after this many frames; -1: run until closed
    std::string screenshot;  // draw the last frame into a software surface and write this PNG
    std::string dataDir;     // store and cache; empty: the user's data folder
    std::string configFile;  // settings; empty: the shipped config/settings.json
    bool log = false;
    int picture = -1;  // open this picture from the main menu; -1: none

    // Parses argv; on a bad flag returns nullopt and sets `error` to a one-line message.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static const char* Usage();
};

}  // namespace engine
