#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace ZEPT {

// Paths and URLs of the cache directory and of the read-only built-in folder.
class FileUtils {
  public:
    FileUtils(std::string cacheDir, std::string builtinDir)
        : cacheDir_(std::move(cacheDir)), builtinDir_(std::move(builtinDir)) {}

    // A file URL into the built-in folder (read through the same client as downloads).
    std::string StreamPathUrl(std::string_view path) const;
    std::string CachePath(std::string_view path) const;
    std::string CachePathUrl(std::string_view path) const { return "file://" + CachePath(path); }

    static std::string PathCombine(std::initializer_list<std::string_view> parts);
    static bool HasCacheByPath(const std::string& path);
    // Creates or replaces the file with all of `data`.
    static bool Write(const std::string& fullpath, std::string_view data);

  private:
    std::string cacheDir_;
    std::string builtinDir_;
};

}  // namespace ZEPT
