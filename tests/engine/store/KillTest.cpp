// Durability under a hard kill: a child process commits numbered writes and reports each one on a
// pipe after its call returned; the parent kills it with SIGKILL at a random moment and checks
// that everything reported is there and nothing is half-written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestPaths.h"

using namespace engine;
using testing_support::TempDir;

namespace {

using Work = std::function<void(uint32_t first, const std::function<void(uint32_t)>& report)>;

// Runs `work` in a child and kills it `delayMicros` after its start, or after its first report
// when `afterFirstReport` (a slow start, as under the sanitizers, would otherwise eat the delay).
// Returns the numbers it reported.
std::vector<uint32_t> RunAndKill(const Work& work, uint32_t first, int delayMicros,
                                 bool afterFirstReport) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work(first, [fd = fds[1]](uint32_t n) {
            if (write(fd, &n, sizeof n) != sizeof n) _exit(2);
        });
        _exit(0);  // the work never ends by itself
    }
    close(fds[1]);
    std::vector<uint32_t> reported;
    uint32_t n;
    if (afterFirstReport && read(fds[0], &n, sizeof n) == sizeof n) reported.push_back(n);
    usleep(static_cast<useconds_t>(delayMicros));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped early, status " << status;
    while (read(fds[0], &n, sizeof n) == sizeof n) reported.push_back(n);
    close(fds[0]);
    return reported;
}

std::string Key(uint32_t n) {
    return "w" + std::to_string(n);
}

// Version n of a file: its number, then a filler whose length and letter depend on n.
std::string Version(uint32_t n) {
    std::string head = "v=" + std::to_string(n) + ";";
    return head + std::string(4096 + (n * 7919u) % 65536u, static_cast<char>('a' + n % 26));
}

}  // namespace

TEST(Durability, EveryReportedStoreWriteSurvivesAKill) {
    TempDir dir;
    const std::string path = dir / "game.db";
    Random random(20240607);
    uint32_t next = 1;
    int roundsWithWrites = 0;
    Log::Capture log;
    for (int round = 0; round < 200; ++round) {
        // Odd numbers are single writes; even ones a batch that also sets the pair together.
        auto reported = RunAndKill(
            [&](uint32_t first, const auto& report) {
                KeyValueStore store(path);
                for (uint32_t n = first;; ++n) {
                    bool ok = n % 2 ? store.SetInt(Key(n), static_cast<int>(n))
                                    : store.Commit(KeyValueBatch()
                                                       .SetInt(Key(n), static_cast<int>(n))
                                                       .SetInt("pairA", static_cast<int>(n))
                                                       .SetInt("pairB", static_cast<int>(n)));
                    if (!ok) _exit(3);
                    report(n);
                }
            },
            next, random.Range(0, 3000), round % 4 != 0);
        if (!reported.empty()) ++roundsWithWrites;

        KeyValueStore store(path);
        for (uint32_t n : reported)
            ASSERT_EQ(store.GetInt(Key(n), -1), static_cast<int>(n)) << "round " << round;
        ASSERT_EQ(store.GetInt("pairA", -1), store.GetInt("pairB", -1)) << "round " << round;
        ASSERT_EQ(store.IntegrityReport(true), "ok") << "round " << round;
        if (!reported.empty()) next = reported.back() + 1;
    }
    EXPECT_FALSE(log.Contains("KeyValueStore")) << "the database was never found damaged";
    EXPECT_GE(roundsWithWrites, 150) << "most kills should land while writes are going on";
    RecordProperty("rounds_with_reported_writes", roundsWithWrites);
    RecordProperty("writes_reported", static_cast<int>(next - 1));
}

TEST(Durability, AKilledAtomicWriteLeavesTheOldOrTheWholeNewFile) {
    TempDir dir;
    const std::string path = dir / "jigsaw_001";
    ASSERT_TRUE(files::WriteAtomic(path, Version(0)));
    Random random(77);
    uint32_t last = 0;
    for (int round = 0; round < 100; ++round) {
        auto reported = RunAndKill(
            [&](uint32_t first, const auto& report) {
                for (uint32_t n = first;; ++n) {
                    if (!files::WriteAtomic(path, Version(n))) _exit(3);
                    report(n);
                }
            },
            last + 1, random.Range(0, 3000), round % 4 != 0);
        if (!reported.empty()) last = reported.back();

        auto bytes = files::ReadAll(path);
        ASSERT_TRUE(bytes.has_value()) << "round " << round;
        uint32_t found = 0;
        if (bytes->size() > 2)
            std::from_chars(bytes->data() + 2, bytes->data() + bytes->size(), found);
        ASSERT_EQ(*bytes, Version(found)) << "round " << round << ": a partial file";
        ASSERT_TRUE(found == last || found == last + 1) << "round " << round << ": " << found;
        last = found;
    }
}
