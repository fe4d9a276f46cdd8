#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Several writes committed together: all of them or none. Collecting touches no database, so a
// batch can be filled anywhere and handed to KeyValueStore::Commit.
class KeyValueBatch {
  public:
    struct Delete {};
    using Value = std::variant<Delete, int, float, std::string>;
    struct Op {
        std::string key;
        Value value;
        bool onlyUp = false;  // an int that replaces only a smaller stored int
    };

    KeyValueBatch& SetInt(std::string_view key, int value) { return Add(key, value); }
    KeyValueBatch& SetFloat(std::string_view key, float value) { return Add(key, value); }
    KeyValueBatch& SetString(std::string_view key, std::string_view value) {
        return Add(key, std::string(value));
    }
    KeyValueBatch& DeleteKey(std::string_view key) { return Add(key, Delete{}); }
    // Stores the int unless the key already holds a larger one, whoever wrote it: for records
    // that must never go down.
    KeyValueBatch& RaiseInt(std::string_view key, int value) {
        Add(key, value);
        ops_.back().onlyUp = true;
        return *this;
    }

    const std::vector<Op>& Ops() const { return ops_; }
    bool Empty() const { return ops_.empty(); }

  private:
    KeyValueBatch& Add(std::string_view key, Value value) {
        ops_.push_back({std::string(key), std::move(value)});
        return *this;
    }
    std::vector<Op> ops_;
};

// The game's persistent integers, floats and texts by key, kept in an SQLite database.
// Every write is committed (WAL, synchronous=FULL) before the call returns. A missing key reads as
// the caller's default; an empty text counts as absent. A key holding a value of another kind
// reads as the default too (floats also accept stored integers).
//
// Only a database that SQLite finds damaged (corrupt or not a database, on open or by its own
// check) is renamed aside with a timestamp suffix (with its -wal and -shm files; the three newest
// such copies are kept) and a fresh one is started. Any other trouble (a full disk, an I/O error, a
// read-only or unopenable file, or a damaged file that cannot be renamed) leaves the file as it
// is: the session runs on in memory, from a copy of what the file holds when it can be read, and
// says once on standard error that progress is not being kept. Either way the game starts.
class KeyValueStore {
  public:
    // A store that lives only as long as the object (tests, headless runs).
    static constexpr const char* kInMemory = ":memory:";

    explicit KeyValueStore(std::string path = kInMemory);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key);
    // Every stored key with its value, in key order (empty texts left out, as they read as
    // absent); for tools that show the whole store.
    std::vector<std::pair<std::string, KeyValueBatch::Value>> Entries();

    // Each returns whether the value is committed; a failure logs and changes nothing.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool RaiseInt(std::string_view key, int value);
    // One transaction for the whole batch: any failing write rolls every one of them back.
    bool Commit(const KeyValueBatch& batch);

    // "ok" when the database is sound, else SQLite's findings. `full` runs the complete
    // integrity check, otherwise the quick one used at open.
    std::string IntegrityReport(bool full = true);

    const std::string& Path() const { return path_; }
    // Whether values reach the file (false for kInMemory and while running on in memory).
    bool IsPersistent() const;

  private:
    struct Db;
    std::optional<KeyValueBatch::Value> Read(std::string_view key);
    // Opens the file; damage moves it aside for a fresh one, other trouble runs on in memory.
    void Open();
    // Says once, on standard error, that what the game stores is not kept.
    void NotKept(const std::string& reason);

    std::string path_;
    std::unique_ptr<Db> db_;
    bool notKeptSaid_ = false;
};

}  // namespace engine
