#pragma once
#include <memory>
#include <string>

namespace engine {

// An exclusive hold on a folder for the life of the object, so that two copies of the game never
// write one data folder at once. It is an advisory lock on a file in the folder, which the system
// lets go when the process ends, however it ends. A folder that cannot be written is held as
// long as no lock file is there, since no copy of the game can change it.
class FolderLock {
  public:
    // The hold, or null with `error` saying why (another holder, or a folder that cannot be used).
    // Creates the folder when missing.
    static std::unique_ptr<FolderLock> Acquire(const std::string& folder, std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;  // -1: a folder nothing can be written in, held by default
};

}  // namespace engine
