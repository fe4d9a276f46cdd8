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
    };

    KeyValueBatch& SetInt(std::string_view key, int value) { return Add(key, value); }
    KeyValueBatch& SetFloat(std::string_view key, float value) { return Add(key, value); }
    KeyValueBatch& SetString(std::string_view key, std::string_view value) {
        return Add(key, std::string(value));
    }
    KeyValueBatch& DeleteKey(std::string_view key) { return Add(key, Delete{}); }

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
// A database that cannot be opened or turns out damaged is renamed aside with a timestamp suffix
// (with its -wal and -shm files), a fresh one is started and the event is logged: the game always
// starts. If even a fresh file cannot be created the store keeps its values in memory.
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
    // One transaction for the whole batch: any failing write rolls every one of them back.
    bool Commit(const KeyValueBatch& batch);

    // "ok" when the database is sound, else SQLite's findings. `full` runs the complete
    // integrity check, otherwise the quick one used at open.
    std::string IntegrityReport(bool full = true);

    const std::string& Path() const { return path_; }
    // Whether values reach the file (false for kInMemory and after a failed recovery).
    bool IsPersistent() const;

  private:
    struct Db;
    std::optional<KeyValueBatch::Value> Read(std::string_view key);
    // Replaces an unusable database by a fresh one (or by memory when no file can be made).
    void Recover(const std::string& reason);

    std::string path_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
