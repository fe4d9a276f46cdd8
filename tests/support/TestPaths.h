#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path SourceDir();
std::filesystem::path BuildDir();
// A fresh empty directory under the system temp folder, removed when the object dies.
class TempDir {
  public:
    explicit TempDir(const std::string& tag = "pipsaw");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
