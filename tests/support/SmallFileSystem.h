#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TestPaths.h"

namespace testing_support {

// A 256 KiB file system of its own, mounted over a fresh folder: a tmpfs mount, which needs root
// (as CI has). Tests that need one skip when it cannot be mounted.
class SmallFileSystem {
  public:
    SmallFileSystem() : dir_(dir_holder_ / "fs") {
        std::filesystem::create_directory(dir_);
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    // Writes a filler until not one byte more fits.
    void Fill() {
        int fd = open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::string block(4096, 'f');
        for (size_t size : {block.size(), size_t{1}})
            while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        close(fd);
    }
    void Free() { std::filesystem::remove(dir_ / "filler"); }
    bool SetReadOnly(bool readOnly) {
        return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                     "size=256k") == 0;
    }

  private:
    TempDir dir_holder_;
    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace testing_support
