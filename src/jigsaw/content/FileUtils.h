#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace ZEPT {

// Paths and URLs of the cache directory and of the read-only built-in folder. Files are read and
// written by path; the URLs only name them (in log lines), correctly encoded.
class FileUtils {
  public:
    FileUtils(std::string cacheDir, std::string builtinDir)
        : cacheDir_(std::move(cacheDir)), builtinDir_(std::move(builtinDir)) {}

    std::string StreamPath(std::string_view path) const { return PathCombine({builtinDir_, path}); }
    std::string StreamPathUrl(std::string_view path) const { return FileUrl(StreamPath(path)); }
    std::string CachePath(std::string_view path) const { return PathCombine({cacheDir_, path}); }
    std::string CachePathUrl(std::string_view path) const { return FileUrl(CachePath(path)); }

    static std::string PathCombine(std::initializer_list<std::string_view> parts);
    static bool HasCacheByPath(const std::string& path);

    // The "file://" URL of an absolute path, with every byte outside the unreserved characters
    // and "/" percent-encoded (a space, "#", "%" or "?" in a folder name stays part of the path).
    static std::string FileUrl(std::string_view path);
    // Where a new file for `cachePath` is written before it has loaded.
    static std::string DownloadPath(const std::string& cachePath) {
        return cachePath + ".download";
    }
    // Deletes the new files that a stopped run left half-written or unchecked in the cache.
    void RemoveDownloadLeftovers() const;

  private:
    std::string cacheDir_;
    std::string builtinDir_;
};

}  // namespace ZEPT
