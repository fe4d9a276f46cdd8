/*
 * Gives tests the source and build folders fixed at compile time, and scratch folders of their
 * own.
 */
#include "support/TestPaths.h"

#include <unistd.h>
#include <random>

namespace testing_support {

std::filesystem::path SourceDir() {
    return PIPSAW_SOURCE_DIR;
}
std::filesystem::path BuildDir() {
    return PIPSAW_BUILD_DIR;
}

TempDir::TempDir(const std::string& tag) {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() /
                (tag + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        // False when the folder already exists, so a name clash draws another number instead of
        // sharing.
        if (std::filesystem::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
