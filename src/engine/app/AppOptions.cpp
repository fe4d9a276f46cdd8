/*
 * Turns the command line into an AppOptions value and checks the paths it names. Parse works on
 * the text alone and never touches the disk; CheckFiles is a separate pass over the parsed result
 * and may create the data folder. Both report failure through `error`, which they leave as it was
 * on success.
 */
#include "engine/app/AppOptions.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/store/Files.h"

namespace engine {

const char* AppOptions::Usage() {
    return "usage: pipsaw [options]\n"
           "  --headless         run without drawing (no window)\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot FILE  draw without a window and write the last frame to FILE (PNG);\n"
           "                     without --frames, once the main menu takes input\n"
           "  --data-dir DIR     keep the store and the picture cache in DIR\n"
           "  --config FILE      read the settings from FILE instead of config/settings.json\n"
           "  --log              print the game's log on standard error\n"
           "  --picture N        open picture N (from 0) from the main menu\n"
           "  --version          print the version and exit\n"
           "  --help             print this help and exit";
}

const char* AppOptions::Version() {
    return "pipsaw " PIPSAW_VERSION;
}

// Flags may come in any order and a repeated one overrides the earlier value, but the first bad
// argument ends the parse. Element 0 is read as an option, so the caller must leave out the
// program name.
std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as an
        // option. Whatever follows is accepted: "--data-dir --log" stores "--log" as the folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            // from_chars stops at the first character it cannot use, so "12x" yields 12 without an
            // error and only the comparison with the end rejects it. Empty text and numbers too
            // large for an int are reported in `ec`.
            if (ec != std::errc{} || p != v.data() + v.size() || o.frames < 1) {
                error = "--frames needs a positive number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.configFile)) return std::nullopt;
        } else if (a == "--picture") {
            if (!value(v)) return std::nullopt;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.picture);
            // Zero is allowed here, unlike for --frames, because pictures count from 0.
            if (ec != std::errc{} || p != v.data() + v.size() || o.picture < 0) {
                error = "--picture needs a picture number of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

namespace {

// Why `dir` cannot hold the game's files (created when missing); none when it can.
std::optional<std::string> UnusableFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    // The error_code overloads report through `ec` instead of throwing. If exists itself fails,
    // control falls through to create_directories, which sets `ec` again.
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "it is not a folder";
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    // Permission bits do not tell a read-only mount, nor what root may do: try a file.
    std::string probe = files::Join({dir, ".pipsaw-probe-XXXXXX"});
    // mkstemp writes the chosen name over the X's in `probe`, so the same string then serves to
    // remove the file.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace

bool AppOptions::CheckFiles(std::string& error) const {
    if (!dataDir.empty())
        if (auto why = UnusableFolder(dataDir)) {
            error = "--data-dir " + dataDir + " cannot be used: " + *why;
            return false;
        }
    if (!configFile.empty()) {
        std::error_code ec;
        std::ifstream in(configFile, std::ios::binary);
        // Opening a folder as a stream can succeed on Linux, so that case is tested separately.
        if (!in || std::filesystem::is_directory(configFile, ec)) {
            error = "--config " + configFile + " cannot be read";
            return false;
        }
        // With exceptions off, malformed text gives a discarded value, which is not an object; the
        // one test below covers both broken JSON and a valid `[1]`.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object()) {
            error = "--config " + configFile + " is not a JSON object";
            return false;
        }
    }
    return true;
}

}  // namespace engine
