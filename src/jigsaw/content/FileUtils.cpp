/*
 * Forwards path work to the engine's file helpers, builds file URLs and clears unfinished
 * downloads from the cache directory.
 */
#include "jigsaw/content/FileUtils.h"

#include <filesystem>

#include "engine/net/UrlEncode.h"
#include "engine/store/Files.h"

namespace ZEPT {

std::string FileUtils::PathCombine(std::initializer_list<std::string_view> parts) {
    return engine::files::Join(parts);
}

bool FileUtils::HasCacheByPath(const std::string& path) {
    return engine::files::Exists(path);
}

std::string FileUtils::FileUrl(std::string_view path) {
    return "file://" + engine::PercentEncode(path, "/");
}

void FileUtils::RemoveDownloadLeftovers() const {
    // With ec passed, a missing cache directory gives an empty range instead of an exception, and
    // a file that can't be removed is skipped.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir_, ec))
        if (entry.path().extension() == ".download") std::filesystem::remove(entry.path(), ec);
}

}  // namespace ZEPT
