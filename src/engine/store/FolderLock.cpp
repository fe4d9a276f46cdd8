#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/store/Files.h"

namespace engine {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = files::Join({folder, ".lock"});
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A folder that cannot be written: an existing lock file still locks; without one,
        // nothing in the folder can be written, so there is nothing to guard.
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    // A lock on the open file, not on the process: a second open in this process is refused too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = errno;
        close(fd);
        error = code == EWOULDBLOCK
                    ? "the data folder " + folder + " is in use by another copy of the game"
                    : "cannot lock the data folder " + folder + ": " + std::strerror(code);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace engine
