#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Whole-file I/O for the cache and the built-in folder. Failures log and return false or none.
namespace engine::files {

// Joins path parts with the platform separator; an absolute part starts the path over and empty
// parts are skipped.
std::string Join(std::initializer_list<std::string_view> parts);
// Whether a regular file exists at the path.
bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Creates or replaces the file so that a reader, even after a crash, finds either the old file or
// the whole new one: the bytes go to a temporary file in the same folder, which is flushed to
// disk and renamed over the target, and the folder is flushed too.
bool WriteAtomic(const std::string& path, std::string_view bytes);
// Copies a file to `to`, replacing it the same all-or-nothing way.
bool Copy(const std::string& from, const std::string& to);
// Deletes the temporary files that writes cut short by a crash left in the folder.
void RemoveLeftoverTemporaries(const std::string& folder);

}  // namespace engine::files

namespace engine {

// Where the game keeps its files: the writable data folder (the store, and the cache directory
// under it) and the read-only folder shipped with the app.
class AppFolders {
  public:
    // Creates the data and cache folders when missing and clears the cache of half-written files.
    // Both folders are made absolute.
    AppFolders(std::string dataDir, std::string builtinDir);

    // The user's data folder for the game: $XDG_DATA_HOME/pipsaw, else ~/.local/share/pipsaw.
    static std::string DefaultDataDir();
    // The shipped assets/builtin folder next to the executable or one level up from it.
    static std::string DefaultBuiltinDir(const std::string& executablePath);

    const std::string& DataDir() const { return dataDir_; }
    const std::string& CacheDir() const { return cacheDir_; }
    const std::string& BuiltinDir() const { return builtinDir_; }
    std::string CachePath(std::string_view name) const { return files::Join({cacheDir_, name}); }
    std::string BuiltinPath(std::string_view name) const {
        return files::Join({builtinDir_, name});
    }
    // The key-value store's database file.
    std::string StorePath() const { return files::Join({dataDir_, "store.db"}); }

  private:
    std::string dataDir_;
    std::string cacheDir_;
    std::string builtinDir_;
};

}  // namespace engine
