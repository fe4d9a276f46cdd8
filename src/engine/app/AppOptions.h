#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game's command line.
struct AppOptions {
    bool headless = false;
    int frames = -1;         // quit after this many frames; -1: run until closed
    std::string screenshot;  // draw into a software surface and write this PNG at the end
    std::string dataDir;     // store and cache; empty: the user's data folder
    std::string configFile;  // settings; empty: the shipped config/settings.json
    bool log = false;
    bool help = false;     // print the usage and stop
    bool version = false;  // print the version and stop
    int picture = -1;  // open this picture from the main menu; -1: none

    // Parses argv; on a bad flag returns nullopt and sets `error` to a one-line message.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    // Whether the flags that name files can be honoured: an explicit --data-dir must be (or
    // become) a writable folder, an explicit --config a readable JSON object. False with a
    // one-line message otherwise. Without the flags the defaults need no check.
    bool CheckFiles(std::string& error) const;
    // One line per flag.
    static const char* Usage();
    static const char* Version();
};

}  // namespace engine
