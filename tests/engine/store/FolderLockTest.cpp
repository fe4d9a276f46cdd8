/*
 * Checks that a data folder has one holder at a time, within a process and between processes.
 * Acquire returns a holder that tests false on refusal, with the reason in the error string, and
 * destroying the holder frees the folder. The last test needs a mounted file system that it can
 * switch to read-only.
 */
#include "engine/store/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/SmallFileSystem.h"
#include "support/TestPaths.h"

using engine::FolderLock;
using testing_support::SmallFileSystem;
using testing_support::TempDir;

TEST(FolderLock, OneHolderAtATimeAndAKilledHolderLetsGo) {
    TempDir dir;
    const std::string folder = (dir / "data").string();
    std::string error;
    {
        auto first = FolderLock::Acquire(folder, error);
        ASSERT_TRUE(first) << error;
        // This second attempt comes from the same process, where POSIX fcntl record locks would
        // not conflict.
        EXPECT_FALSE(FolderLock::Acquire(folder, error));
        EXPECT_NE(error.find("in use by another copy"), std::string::npos) << error;
    }
    // The holder is a temporary, released at the end of this statement, so the child below finds
    // the folder free.
    EXPECT_TRUE(FolderLock::Acquire(folder, error)) << "free again once the holder is gone";

    // A holder killed outright (no destructor runs) lets go as well.
    int ready[2];
    // The child reports through the pipe once it has tried the lock, so the parent does not race
    // it.
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        std::string childError;
        auto held = FolderLock::Acquire(folder, childError);
        char byte = held ? 1 : 0;
        // Leaving by _exit keeps the child from running the test program's exit handlers.
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    EXPECT_FALSE(FolderLock::Acquire(folder, error));
    kill(pid, SIGKILL);
    // Waiting until the child is gone makes sure its lock has been dropped before the next
    // attempt.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(FolderLock::Acquire(folder, error)) << error;
}

TEST(FolderLock, AFolderThatCannotBeMadeIsRefusedWithTheReason) {
    TempDir dir;
    std::ofstream(dir / "data") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(FolderLock::Acquire((dir / "data").string(), error));
    EXPECT_NE(error.find("cannot lock the data folder"), std::string::npos) << error;
}

TEST(FolderLock, AFolderNothingCanBeWrittenInStillLocksWithAnExistingLockFile) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string bare = (disk / "bare").string();
    const std::string used = (disk / "used").string();
    std::filesystem::create_directory(bare);
    std::string error;
    ASSERT_TRUE(FolderLock::Acquire(used, error)) << error;  // leaves its lock file
    ASSERT_TRUE(disk.SetReadOnly(true));

    // With no lock file and no way to create one, Acquire still succeeds.
    EXPECT_TRUE(FolderLock::Acquire(bare, error)) << error;
    auto first = FolderLock::Acquire(used, error);
    EXPECT_TRUE(first) << error;
    // The lock file left from before still excludes a second holder, even on a read-only disk.
    EXPECT_FALSE(FolderLock::Acquire(used, error));
    first.reset();
    EXPECT_TRUE(disk.SetReadOnly(false));
}
