/*
 * Exercises a store through its public calls and judges the result from three sides: the values
 * read back, the names and bytes of the files left on disk, and the messages in the log and on
 * standard error. A store made without a path stays in memory and serves the tests of the reading
 * rules, while the tests of durability and damage work in a fresh folder or on a small mounted
 * disk. Those tests spoil the file or the disk before the store opens or under an open one, and
 * start capturing messages before the step that should report. Several then open another store on
 * the same path, to prove that a value reached the file.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "support/SmallFileSystem.h"
#include "support/TestPaths.h"

using namespace engine;
using testing_support::SmallFileSystem;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Files in the folder whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    // The search does not enter subfolders, and the iterator gives no fixed order, so callers only
    // count the result, take its single element or sort what they read from it. A folder that does
    // not exist makes the iterator throw.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    // With a search position of 0, rfind can match only at the very start of the name, so
    // "game.db.corrupt-1" is found by "game.db.corrupt-" but a name with that text further in is
    // not.
    return found;
}

// Binary mode keeps the bytes as they are, which the byte for byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts how often the store said on standard error that progress is not being kept.
int NotKeptNotices(const std::string& err) {
    // Each search resumes one character after the last match began, so the loop moves forward and
    // ends at npos. Text without the notice gives 0.
    int count = 0;
    for (size_t at = err.find("Progress is not being kept"); at != std::string::npos;
         at = err.find("Progress is not being kept", at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(KeyValueStore, ValuesSurviveClosingAndReopeningTheFile) {
    TempDir dir;
    const std::string path = dir / "game.db";
    {
        // The inner block destroys this store before the next one opens the same path, so the
        // checks further down cannot be met from the first object's memory.
        KeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.SetInt("HighestScore", 1234));
        EXPECT_TRUE(store.SetFloat("GameTime", 412.5f));
        EXPECT_TRUE(store.SetString("CurrenDiceNumGroup", "[1,3]"));
        EXPECT_TRUE(store.SetInt("Gone", 7));
        EXPECT_TRUE(store.DeleteKey("Gone"));
        EXPECT_TRUE(store.SetInt("HighestScore", 1500)) << "a second write replaces the first";
        // -0.1f has no exact binary form, so a store that rounded it on the way in or out would
        // fail the exact comparison after reopening. 88 and -0.1f arrive through a batch, the
        // other values through single writes.
        EXPECT_TRUE(store.Commit(KeyValueBatch().SetInt("CurrentScore", 88).SetFloat("x", -0.1f)));
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("HighestScore"), 1500);
    EXPECT_EQ(store.GetFloat("GameTime"), 412.5f);
    EXPECT_EQ(store.GetString("CurrenDiceNumGroup"), "[1,3]");
    EXPECT_EQ(store.GetInt("CurrentScore"), 88);
    EXPECT_EQ(store.GetFloat("x"), -0.1f) << "a float comes back bit for bit";
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(store.IntegrityReport(), "ok");
}

TEST(KeyValueStore, MissingKeysEmptyTextsAndOtherKindsReadAsTheDefault) {
    // Without a path there is no file behind the store, so the reading rules are checked on values
    // held in memory.
    KeyValueStore store;
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("AudioOn", 0);
    store.SetFloat("GameTime", 2.5f);
    store.SetString("Empty", "");
    store.SetString("Text", "null");

    // The defaults differ from anything stored, so a result of 400, 1.5 or "dflt" can only come
    // from the argument.
    EXPECT_EQ(store.GetInt("NextPigScore", 400), 400);
    EXPECT_EQ(store.GetFloat("Nothing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("Nothing", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("AudioOn", 1), 0) << "a stored zero is a value, not a default";

    EXPECT_FALSE(store.HasKey("Empty")) << "an empty text counts as absent";
    EXPECT_EQ(store.GetString("Empty", "dflt"), "dflt");
    EXPECT_TRUE(store.HasKey("Text"));

    // The kinds are not symmetric. GetInt on the float 2.5 and on the text "null" gives the
    // default -1, while GetFloat on the integer 0 converts it and gives 0.0 instead of its default
    // -1.
    EXPECT_EQ(store.GetInt("GameTime", -1), -1) << "a float is not an int";
    EXPECT_EQ(store.GetString("AudioOn", "s"), "s");
    EXPECT_EQ(store.GetInt("Text", -1), -1);
    EXPECT_EQ(store.GetFloat("AudioOn", -1), 0.0f) << "floats read stored integers";
}

TEST(KeyValueStore, EntriesListEveryValueInKeyOrder) {
    KeyValueStore store;
    // The keys go in as b, a, c, so a list in insertion order would fail the checks below. Each
    // value also has its own kind, and std::get throws if an entry comes back as another one.
    store.SetString("b", "[1,3]");
    store.SetInt("a", 7);
    store.SetFloat("c", 2.5f);
    store.SetString("empty", "");
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u) << "an empty text is absent, as when read";
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(std::get<int>(entries[0].second), 7);
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(std::get<std::string>(entries[1].second), "[1,3]");
    EXPECT_EQ(entries[2].first, "c");
    EXPECT_EQ(std::get<float>(entries[2].second), 2.5f);
}

TEST(KeyValueStore, ABatchIsAllOrNothing) {
    TempDir dir;
    KeyValueStore store(dir / "game.db");
    // These two values are the state that the failed batch must leave behind: one it tries to
    // overwrite and one it tries to delete.
    store.SetInt("CurrentScore", 10);
    store.SetString("CurrenDiceNumArray", "null");

    Log::Capture log;
    KeyValueBatch failing;
    // The refused entry is the fourth of five. The first three must be undone, so CurrentScore
    // goes back to 10, the deleted text returns and GameStep is absent; ReviveCount, which comes
    // after the refusal, must not be written either.
    failing.SetInt("CurrentScore", 20)
        .DeleteKey("CurrenDiceNumArray")
        .SetInt("GameStep", 5)
        .SetInt("", 1)  // the store refuses an empty key
        .SetInt("ReviveCount", 1);
    EXPECT_FALSE(store.Commit(failing));
    EXPECT_TRUE(log.Contains("KeyValueStore: write failed, nothing changed"));
    EXPECT_EQ(store.GetInt("CurrentScore"), 10);
    EXPECT_EQ(store.GetString("CurrenDiceNumArray"), "null");
    EXPECT_FALSE(store.HasKey("GameStep"));
    EXPECT_FALSE(store.HasKey("ReviveCount"));
    EXPECT_FALSE(store.SetFloat("", 1)) << "a single write fails the same way";

    // The store is still usable, and a good batch lands whole.
    EXPECT_TRUE(store.Commit(KeyValueBatch()
                                 .SetInt("CurrentScore", 20)
                                 .DeleteKey("CurrenDiceNumArray")
                                 .SetInt("GameStep", 5)));
    EXPECT_EQ(store.GetInt("CurrentScore"), 20);
    EXPECT_FALSE(store.HasKey("CurrenDiceNumArray"));
    EXPECT_EQ(store.GetInt("GameStep"), 5);
}

TEST(KeyValueStore, ARaisedIntReplacesOnlyASmallerStoredInt) {
    struct Case {
        const char* name;
        // The setup lambdas capture nothing, so they convert to plain function pointers and get
        // the store as their argument.
        void (*stored)(KeyValueStore&);
        int raised;
        int expected;
    };
    const Case cases[] = {
        {"nothing stored", [](KeyValueStore&) {}, 5, 5},
        {"a larger int", [](KeyValueStore& s) { s.SetInt("HighestScore", 10); }, 5, 10},
        {"an equal int", [](KeyValueStore& s) { s.SetInt("HighestScore", 10); }, 10, 10},
        {"a smaller int", [](KeyValueStore& s) { s.SetInt("HighestScore", 10); }, 20, 20},
        {"a text", [](KeyValueStore& s) { s.SetString("HighestScore", "900"); }, 5, 5},
        {"a float", [](KeyValueStore& s) { s.SetFloat("HighestScore", 900.5f); }, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps the 10 or the text of one case from deciding the next.
        KeyValueStore store;
        c.stored(store);
        // RaiseInt reports success even when it leaves the value alone, as with 10 stored and 5
        // raised. A value of another kind does not take part in the comparison: the text "900" and
        // the float 900.5 are both replaced by 5, although they look larger.
        EXPECT_TRUE(store.RaiseInt("HighestScore", c.raised));
        EXPECT_EQ(store.GetInt("HighestScore", -1), c.expected);
    }
}

// Ways a database file goes bad; each must leave the game starting with fresh data.
struct Damage {
    const char* name;
    // Runs on the path of a closed database that already holds data, and must leave a file there
    // for the store to find.
    void (*apply)(const fs::path&);
};

class DamagedDatabase : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, IsMovedAsideAndTheGameStartsFresh) {
    TempDir dir;
    const fs::path path = dir / "game.db";
    {
        KeyValueStore store(path);
        // 200 texts of 60 characters are 12,000 bytes of values, so the table reaches well past
        // the first 4096 bytes and there are pages behind it to wreck.
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(60, 'v'));
    }
    GetParam().apply(path);
    // Taken after the damage and before the store opens, so the copy moved aside can be compared
    // with exactly what the store found.
    const std::string damaged = Slurp(path);

    Log::Capture log;
    KeyValueStore store(path);
    EXPECT_TRUE(log.Contains("is unusable")) << "the event is logged";
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("key1")) << "the game data starts fresh";
    EXPECT_TRUE(store.SetInt("HighestScore", 5));
    EXPECT_EQ(store.IntegrityReport(), "ok");

    auto aside = FilesStartingWith(dir.Path(), "game.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept aside for a look";
    EXPECT_EQ(Slurp(aside[0]), damaged);
    // This second store opens while the first is still open. Reading 5 here shows that the write
    // went to the new file at the original path and not just to memory.
    EXPECT_EQ(KeyValueStore(path).GetInt("HighestScore"), 5) << "the fresh file is the one in use";
}

// The last argument names each instance after its Damage entry. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique, so a new entry needs a name without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, DamagedDatabase,
    testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& p) {
                   // Truncating drops the whole database, so not even its header is left.
                   std::ofstream(p, std::ios::binary | std::ios::trunc)
                       << "this was never an SQLite file, just some text of the right length....";
               }},
        Damage{"ScrambledPages",
               [](const fs::path& p) {
                   // Keep the header and the schema page, wreck the table's pages.
                   std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
                   // Opening for both reading and writing keeps the existing content, where
                   // writing alone would empty the file. The 8192 bytes land on offsets 4196 to
                   // 12387, so the first 4096 bytes stay intact and the damage lies behind a valid
                   // header.
                   f.seekp(4096 + 100);
                   f << std::string(8192, '\x5a');
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStore, AnUnopenablePlaceIsLeftAsItIsAndTheSessionRunsInMemory) {
    struct Case {
        const char* name;
        const char* storeFile;  // under the folder
        const char* stays;      // what must still be there afterwards
        void (*make)(const fs::path& folder);
    };
    const Case cases[] = {
        {"a file where the data folder should be", "data/game.db", "data",
         [](const fs::path& d) { std::ofstream(d / "data") << "not a folder"; }},
        {"a folder where the file should be", "game.db", "game.db/inside",
         [](const fs::path& d) { fs::create_directories(d / "game.db" / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.Path());

        Log::Capture log;
        // Capturing starts before the store is built, so a notice given while opening counts as
        // well as one given by a write. GoogleTest allows one capture of standard error at a time,
        // so each round has to end its own with GetCapturedStderr.
        testing::internal::CaptureStderr();
        KeyValueStore store(dir / c.storeFile);
        // Writes succeed in memory even though nothing can be saved. The second one is there to
        // show that the notice comes once per store and not once per write.
        EXPECT_TRUE(store.SetInt("AudioOn", 0));
        EXPECT_TRUE(store.SetInt("AudioOn", 0));
        EXPECT_EQ(NotKeptNotices(testing::internal::GetCapturedStderr()), 1);
        EXPECT_TRUE(log.Contains("values are kept in memory only"));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("AudioOn", 1), 0);
        EXPECT_TRUE(FilesStartingWith(dir.Path(), "game.db.corrupt-").empty());
        EXPECT_TRUE(fs::exists(dir / c.stays)) << "nothing was moved";
    }
}

// Storage that fails without damage: the file keeps what it held, nothing is moved aside, the
// session runs on and says once that progress is not being kept.
TEST(KeyValueStore, AFullOrReadOnlyDiskLeavesTheStoreFileAsItWas) {
    struct Case {
        const char* name;
        bool whileOpen;  // the fault comes while the store is open, else before it opens
        // Fill and Free are followed by ", true" in the table so that they fit the same signature
        // as SetReadOnly, whose own result is passed on.
        bool (*apply)(SmallFileSystem&);
        bool (*undo)(SmallFileSystem&);
    };
    const Case cases[] = {
        {"full before opening", false, [](SmallFileSystem& f) { return f.Fill(), true; },
         [](SmallFileSystem& f) { return f.Free(), true; }},
        {"full while open", true, [](SmallFileSystem& f) { return f.Fill(), true; },
         [](SmallFileSystem& f) { return f.Free(), true; }},
        {"read-only before opening", false, [](SmallFileSystem& f) { return f.SetReadOnly(true); },
         [](SmallFileSystem& f) { return f.SetReadOnly(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own disk, so a full or read-only state cannot leak into the next
        // one.
        SmallFileSystem disk;
        if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        const fs::path path = disk / "game.db";
        // The temporary store is destroyed at the end of this statement, so the file is closed
        // before its bytes are read for the later comparison.
        KeyValueStore(path).Commit(
            KeyValueBatch().SetInt("HighestScore", 1234).SetString("CurrenDiceNumGroup", "[1,3]"));
        const std::string before = Slurp(path);

        Log::Capture log;
        testing::internal::CaptureStderr();
        {
            // The optional lets the store be built on either side of the fault. The end of the
            // block destroys it while the fault still holds, so closing is also covered by the
            // byte comparison.
            std::optional<KeyValueStore> store;
            if (c.whileOpen) store.emplace(path);
            ASSERT_TRUE(c.apply(disk));
            if (!c.whileOpen) store.emplace(path);
            EXPECT_EQ(store->GetInt("HighestScore"), 1234) << "what the file holds is read";
            EXPECT_EQ(store->GetString("CurrenDiceNumGroup"), "[1,3]");
            // Two writes are tried against the failing disk, one single and one batch, yet a
            // single notice is expected for the session.
            store->SetInt("HighestScore", 2000);
            store->Commit(KeyValueBatch().SetInt("CurrentScore", 5).SetInt("GameStep", 1));
        }
        EXPECT_EQ(NotKeptNotices(testing::internal::GetCapturedStderr()), 1);
        EXPECT_FALSE(log.Contains("is unusable"));
        // The fault is lifted before the file is opened again, because the last store is expected
        // to be persistent. The copies and the bytes are checked first, before that store can
        // touch the file.
        ASSERT_TRUE(c.undo(disk));
        EXPECT_TRUE(FilesStartingWith(path.parent_path(), "game.db.corrupt-").empty());
        EXPECT_TRUE(Slurp(path) == before) << "the file is byte for byte as it was";
        KeyValueStore reopened(path);
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(reopened.GetInt("HighestScore"), 1234);
        EXPECT_EQ(reopened.IntegrityReport(), "ok");
    }
}

TEST(KeyValueStore, ADamagedFileThatCannotBeMovedAsideStaysAndTheSessionRunsInMemory) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path path = disk / "game.db";
    // The stream is a temporary and closes with this statement, so the 4096 bytes are on the disk
    // before it turns read-only.
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    ASSERT_TRUE(disk.SetReadOnly(true));

    testing::internal::CaptureStderr();
    KeyValueStore store(path);
    // The file can be neither used nor renamed here, so the store falls back to memory and the
    // write still succeeds.
    EXPECT_TRUE(store.SetInt("HighestScore", 5));
    EXPECT_EQ(NotKeptNotices(testing::internal::GetCapturedStderr()), 1);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("HighestScore"), 5);
    EXPECT_TRUE(Slurp(path) == std::string(4096, '\x5a')) << "the damaged file is as it was";
    EXPECT_TRUE(FilesStartingWith(path.parent_path(), "game.db.corrupt-").empty());
    // The disk is made writable again once all checks on the untouched file are done.
    EXPECT_TRUE(disk.SetReadOnly(false));
}

TEST(KeyValueStore, OnlyTheThreeNewestMovedAsideCopiesAreKept) {
    TempDir dir;
    const fs::path path = dir / "game.db";
    // Each round puts new damage over the fresh database the previous round left, then opens and
    // closes a store. Five files are moved aside in all, and the first two must be gone at the
    // end.
    for (int round = 1; round <= 5; ++round) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "damage number " << round << std::string(200, '.');
        KeyValueStore store(path);
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : FilesStartingWith(dir.Path(), "game.db.corrupt-"))
        kept.push_back(Slurp(copy).substr(0, 15));
    // "damage number 3" is 15 characters long, which is why the copies were cut there. Sorting
    // makes the comparison independent of the order in which the folder lists them.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"damage number 3", "damage number 4", "damage number 5"}));
}

TEST(KeyValueStore, DamageFoundWhileRunningStartsAFreshFileAndKeepsTheWrite) {
    TempDir dir;
    const fs::path path = dir / "game.db";
    KeyValueStore store(path);
    // These values are written before the damage; the absence of key1 later shows that the store
    // really left the old file.
    for (int i = 0; i < 50; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    // Wreck the file under the open store (in place, as a failing disk would) and its shared
    // index, so the next transaction has to read the wreck.
    for (const char* side : {"", "-shm", "-wal"}) {
        // Opening for reading and writing overwrites the same file the store holds open, instead
        // of truncating it. fs::file_size throws for a missing file, so the loop relies on the
        // -shm and -wal files being present while the store is open.
        std::fstream f(path.string() + side, std::ios::binary | std::ios::in | std::ios::out);
        f << std::string(static_cast<size_t>(fs::file_size(path.string() + side)), '\x5a');
    }

    Log::Capture log;
    // The write that meets the damage must still succeed: the old file is moved aside, a new one
    // takes its place and the 9 goes into it. The last check reads it back through a second store.
    EXPECT_TRUE(store.SetInt("HighestScore", 9));
    EXPECT_TRUE(log.Contains("is unusable")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(store.GetInt("HighestScore"), 9);
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(FilesStartingWith(dir.Path(), "game.db.corrupt-").size(), 1u);
    EXPECT_EQ(KeyValueStore(path).GetInt("HighestScore"), 9);
}
