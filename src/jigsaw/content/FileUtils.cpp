#include "jigsaw/content/FileUtils.h"

#include "engine/store/Files.h"

namespace ZEPT {

std::string FileUtils::StreamPathUrl(std::string_view path) const {
    return "file://" + PathCombine({builtinDir_, path});
}

std::string FileUtils::CachePath(std::string_view path) const {
    return PathCombine({cacheDir_, path});
}

std::string FileUtils::PathCombine(std::initializer_list<std::string_view> parts) {
    return engine::files::Join(parts);
}

bool FileUtils::HasCacheByPath(const std::string& path) {
    return engine::files::Exists(path);
}

bool FileUtils::Write(const std::string& fullpath, std::string_view data) {
    return engine::files::WriteAtomic(fullpath, data);
}

}  // namespace ZEPT
