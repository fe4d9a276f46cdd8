#include "jigsaw/content/FileUtils.h"

#include <filesystem>

#include "engine/store/Files.h"

namespace ZEPT {

std::string FileUtils::PathCombine(std::initializer_list<std::string_view> parts) {
    return engine::files::Join(parts);
}

bool FileUtils::HasCacheByPath(const std::string& path) {
    return engine::files::Exists(path);
}

std::string FileUtils::FileUrl(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

void FileUtils::RemoveDownloadLeftovers() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir_, ec))
        if (entry.path().extension() == ".download") std::filesystem::remove(entry.path(), ec);
}

}  // namespace ZEPT
