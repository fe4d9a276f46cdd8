/*
 * Exercises the file helpers and the application's folder layout on real files in a temporary
 * folder. Writes must replace a file whole or leave it as it was, and failures come back as false
 * or an empty optional, with a log line for failed copies and writes. The AppFolders tests plant
 * files first and then look at what construction or the folder search makes of them.
 */
#include "engine/store/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "support/TestPaths.h"

using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(Files, JoinSkipsEmptyPartsAndRestartsAtAnAbsolutePart) {
    EXPECT_EQ(files::Join({"cache", "jigsaw_001"}), "cache/jigsaw_001");
    // The trailing slash of "cache/" is not doubled, and the empty part adds no separator.
    EXPECT_EQ(files::Join({"cache/", "", "a", "b.jpg"}), "cache/a/b.jpg");
    EXPECT_EQ(files::Join({"cache", "/abs", "x"}), "/abs/x");
    EXPECT_EQ(files::Join({}), "");
}

TEST(Files, WriteReplacesReadBackAndCopy) {
    TempDir dir;
    const std::string a = dir / "jigsaw_001";
    const std::string b = dir / "copy";
    EXPECT_FALSE(files::Exists(a));
    // The explicit length of 12 carries the string past its NUL; built from the pointer alone it
    // would stop after "PK".
    std::string bytes("PK\0\x01 binary\xff", 12);
    // The first contents are longer than the second, so overwriting in place without truncating
    // would leave a tail behind.
    ASSERT_TRUE(files::WriteAtomic(a, "old contents, longer than the new ones"));
    ASSERT_TRUE(files::WriteAtomic(a, bytes));
    EXPECT_TRUE(files::Exists(a));
    EXPECT_EQ(files::ReadAll(a), bytes) << "the new file replaces the old, NUL bytes and all";

    // The odd size means no even-sized chunk divides it, so the copy has to handle a short last
    // chunk.
    std::string big(300 * 1024 + 7, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(files::WriteAtomic(a, big));
    ASSERT_TRUE(files::Copy(a, b));
    EXPECT_EQ(files::ReadAll(b), big) << "copies go in chunks; all of them arrive";
    EXPECT_TRUE(files::WriteAtomic(dir / "empty", ""));
    EXPECT_EQ(files::ReadAll(dir / "empty"), "");

    struct stat st {};
    ASSERT_EQ(stat(b.c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions: the owner may write, everyone
    // may read.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    // The three are jigsaw_001, copy and empty.
    EXPECT_EQ(entries, 3) << "no temporary file stays behind";
}

TEST(Files, FailuresLogAndLeaveTheTargetAlone) {
    TempDir dir;
    const std::string target = dir / "keep";
    ASSERT_TRUE(files::WriteAtomic(target, "precious"));
    Log::Capture log;
    EXPECT_FALSE(files::Exists(dir.Path().string())) << "a folder is not a file";
    EXPECT_FALSE(files::ReadAll(dir / "missing").has_value());
    EXPECT_FALSE(files::ReadAll(dir.Path().string()).has_value());
    // The source is missing but the target exists, so a copy that opened its target first could
    // already have emptied it.
    EXPECT_FALSE(files::Copy(dir / "missing", target));
    EXPECT_FALSE(files::WriteAtomic(dir / "no-such-folder" / "x", "data"));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(files::WriteAtomic(dir / "folder", "data")) << "cannot replace a folder";
    EXPECT_EQ(files::ReadAll(target), "precious");
    EXPECT_TRUE(log.Contains("files: cannot copy"));
    EXPECT_TRUE(log.Contains("files: cannot write"));
}

TEST(AppFolders, MakesTheCacheAndClearsHalfWrittenFilesFromIt) {
    TempDir dir;
    const std::string data = dir / "data";
    fs::create_directories(fs::path(data) / "cache");
    // The leftover has both a leading dot and a ".tmp-" part. The ".hidden" file below shows that
    // the dot alone does not get a file removed.
    std::ofstream(fs::path(data) / "cache" / ".jigsaw_002.tmp-Ab12Cd") << "cut short";
    std::ofstream(fs::path(data) / "cache" / "jigsaw_002") << "kept";
    std::ofstream(fs::path(data) / "cache" / ".hidden") << "kept";

    // The constructor does the clearing, so the files have to be in place before this.
    AppFolders folders(data, dir / "builtin");
    EXPECT_EQ(folders.CacheDir(), data + "/cache");
    EXPECT_EQ(folders.CachePath("jigsaw_002"), data + "/cache/jigsaw_002");
    EXPECT_EQ(folders.BuiltinPath("jigsaw_001"), (dir / "builtin" / "jigsaw_001"));
    EXPECT_EQ(folders.StorePath(), data + "/store.db");
    EXPECT_FALSE(fs::exists(fs::path(data) / "cache" / ".jigsaw_002.tmp-Ab12Cd"));
    EXPECT_TRUE(files::Exists(folders.CachePath("jigsaw_002")));
    EXPECT_TRUE(files::Exists(folders.CachePath(".hidden")));
}

TEST(AppFolders, FindsTheBuiltinFolderBesideOrAboveTheExecutable) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "assets/builtin");
    // No file is made at bin/pipsaw: the search works from the path and does not need the
    // executable to exist.
    EXPECT_EQ(AppFolders::DefaultBuiltinDir(dir / "bin/pipsaw"), dir / "assets/builtin");
    fs::create_directories(dir / "bin/assets/builtin");
    EXPECT_EQ(AppFolders::DefaultBuiltinDir(dir / "bin/pipsaw"), dir / "bin/assets/builtin")
        << "the folder beside the executable wins";
}
