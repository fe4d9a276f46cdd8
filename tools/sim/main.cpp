// pipsaw-sim: the dice game headless, driven through the player's own input at the fixed frame
// step, for scenarios (JSON Lines out) and whole-game autoplay with a bot.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Runner.h"
#include "Scenario.h"

namespace {

constexpr const char* kUsage =
    "usage: pipsaw-sim scenario [--data-dir DIR] [--config SETTINGS.json] FILE\n"
    "       pipsaw-sim autoplay --games N [--seed S] [--policy random|greedy]\n"
    "                           [--out FILE.json] [--plot FILE.png] [--store FILE.json]\n"
    "                           [--data-dir DIR] [--focus-losses PER_MINUTE]\n"
    "                           [--config SETTINGS.json]\n";

// Writes to stderr, which keeps stdout for JSON, and returns the exit code so that callers can end
// with `return Usage(...)`.
int Usage(const std::string& why) {
    std::fprintf(stderr, "pipsaw-sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Reads the whole file, parses it and runs it. A file that cannot be read or parsed gives the same
// kind of error object on stdout as a failing step, and exit code 2.
int Scenario(const std::string& file, const std::string& dataDir, const std::string& configFile,
             const game::GameFolders& folders) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        sim::PrintError(std::cout, "cannot read " + file, -1, "");
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    int step = -1;
    auto scenario = sim::ParseScenario(text.str(), error, step);
    if (!scenario) {
        // For a fault outside the steps `step` is still -1 and prints as null. The op is left
        // empty because the parser hands back only an index.
        sim::PrintError(std::cout, error, step, "");
        return 2;
    }
    return sim::RunScenario(*scenario, folders, dataDir, configFile, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command");
    const auto folders = game::GameFolders::BesideExecutable(argv[0]);
    if (args[0] == "scenario") {
        std::string dataDir, configFile;
        std::vector<std::string> files;
        for (size_t i = 1; i < args.size(); ++i) {
            // Points at the string the option fills, or is null for any other argument, which then
            // counts as a file. Options may stand before or after the file, and a repeated one
            // overwrites the earlier value.
            std::string* value = args[i] == "--data-dir" ? &dataDir
                                 : args[i] == "--config" ? &configFile
                                                         : nullptr;
            if (!value) {
                files.push_back(args[i]);
            } else if (i + 1 < args.size() && !args[i + 1].empty()) {
                *value = args[++i];
            } else {
                // Reached when the option is the last argument or its value is empty. An empty
                // string is how RunScenario is told to use a temporary folder or the shipped
                // settings, so it is not accepted as a value.
                return Usage(args[i] + " needs a value");
            }
        }
        // Checked after the loop because files and options may be mixed: `scenario --config
        // a.json` leaves no file and ends here.
        if (files.size() != 1) return Usage("scenario takes one FILE");
        return Scenario(files[0], dataDir, configFile, folders);
    }
    if (args[0] == "autoplay") {
        std::string error;
        // The command word is dropped, so the parser sees only the options, and an empty list when
        // there are none.
        auto options = sim::ParseAutoplay({args.begin() + 1, args.end()}, error);
        if (!options) return Usage(error);
        return sim::RunAutoplay(*options, folders, std::cout);
    }
    return Usage("unknown command " + args[0]);
}
