#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so each value keeps the kind it was bound with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL CHECK(length(key) > 0), value) "
    "WITHOUT ROWID";

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that returns text rows and joins them with line feeds.
int QueryText(sqlite3* handle, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    out.clear();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!out.empty()) out += '\n';
        if (text) out += reinterpret_cast<const char*>(text);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) out = sqlite3_errmsg(handle);
    sqlite3_finalize(stmt);
    return rc;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the database and its side files to a free "<path>.corrupt-<time>" name.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + Timestamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    for (const char* side : {"", "-wal", "-shm"}) {
        if (!fs::exists(path + side, ec)) continue;
        fs::rename(path + side, aside + side, ec);
        if (ec) {
            Log::Error("KeyValueStore: cannot move " + path + side + " aside: " + ec.message());
            fs::remove(path + side, ec);
        }
    }
    return aside;
}

}  // namespace

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    bool persistent = false;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Db() {
        for (sqlite3_stmt* s : {select, upsert, erase, begin, commit, rollback})
            sqlite3_finalize(s);
        sqlite3_close(handle);
    }

    // Opens, configures and checks a database; null with `error` set when it is unusable.
    static std::unique_ptr<Db> Open(const std::string& path, std::string& error) {
        auto db = std::make_unique<Db>();
        db->persistent = path != kInMemory;
        int rc = sqlite3_open_v2(path.c_str(), &db->handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc);
            return nullptr;
        }
        sqlite3_extended_result_codes(db->handle, 1);
        // A second copy of the game holding the file briefly should not fail a write.
        sqlite3_busy_timeout(db->handle, 2000);
        std::string out;
        if (db->persistent) {
            if (QueryText(db->handle, "PRAGMA journal_mode=WAL", out) != SQLITE_OK) {
                error = out;
                return nullptr;
            }
            if (out != "wal") Log::Warning("KeyValueStore: " + path + " runs without WAL: " + out);
        }
        if (QueryText(db->handle, "PRAGMA synchronous=FULL", out) != SQLITE_OK ||
            QueryText(db->handle, "PRAGMA quick_check", out) != SQLITE_OK || out != "ok" ||
            QueryText(db->handle, kSchema, out) != SQLITE_OK) {
            error = out;
            return nullptr;
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&db->select, "SELECT value FROM kv WHERE key = ?1"},
            {&db->upsert, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
            {&db->erase, "DELETE FROM kv WHERE key = ?1"},
            {&db->begin, "BEGIN IMMEDIATE"},
            {&db->commit, "COMMIT"},
            {&db->rollback, "ROLLBACK"},
        };
        for (auto [stmt, sql] : statements) {
            if (sqlite3_prepare_v3(db->handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
                SQLITE_OK) {
                error = sqlite3_errmsg(db->handle);
                return nullptr;
            }
        }
        return db;
    }

    // Steps a statement that returns no rows and makes it ready for the next use.
    int Run(sqlite3_stmt* stmt, std::string& error) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(handle);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Apply(const KeyValueBatch& batch, std::string& error) {
        int rc = Run(begin, error);
        if (rc != SQLITE_OK) return rc;
        for (const auto& op : batch.Ops()) {
            sqlite3_stmt* stmt =
                std::holds_alternative<KeyValueBatch::Delete>(op.value) ? erase : upsert;
            sqlite3_bind_text(stmt, 1, op.key.data(), static_cast<int>(op.key.size()),
                              SQLITE_TRANSIENT);
            if (const int* i = std::get_if<int>(&op.value)) sqlite3_bind_int(stmt, 2, *i);
            if (const float* f = std::get_if<float>(&op.value)) sqlite3_bind_double(stmt, 2, *f);
            if (const auto* s = std::get_if<std::string>(&op.value))
                sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()),
                                  SQLITE_TRANSIENT);
            rc = Run(stmt, error);
            if (rc != SQLITE_OK) {
                error = "'" + op.key + "': " + error;
                break;
            }
        }
        if (rc == SQLITE_OK) rc = Run(commit, error);
        if (rc != SQLITE_OK) {
            std::string ignored;  // the transaction may already be gone
            Run(rollback, ignored);
        }
        return rc;
    }
};

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    std::string error;
    if (path_ != kInMemory) {
        std::error_code ec;
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    db_ = Db::Open(path_, error);
    if (!db_) Recover(error);
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsPersistent() const {
    return db_ && db_->persistent;
}

void KeyValueStore::Recover(const std::string& reason) {
    db_.reset();
    std::string error = reason;
    std::error_code ec;
    if (path_ != kInMemory && fs::exists(path_, ec)) {
        Log::Error("KeyValueStore: database " + path_ + " is unusable (" + reason +
                   "); moved aside to " + MoveAside(path_) + "; starting a fresh one");
        db_ = Db::Open(path_, error);
        if (db_) return;
    }
    Log::Error("KeyValueStore: cannot open " + path_ + " (" + error +
               "); values are kept in memory only");
    db_ = Db::Open(kInMemory, error);
    if (!db_) Log::Error("KeyValueStore: no database at all (" + error + "); nothing is kept");
}

namespace {

// The value in column `col` of the current row; none for an empty text or another kind.
std::optional<KeyValueBatch::Value> ColumnValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return static_cast<int>(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(stmt, col));
        case SQLITE_TEXT:
            if (int size = sqlite3_column_bytes(stmt, col); size > 0)
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                   size);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The stored value of a key; none for a missing key or an empty text.
std::optional<KeyValueBatch::Value> Lookup(sqlite3_stmt* select, std::string_view key, int& rc) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<KeyValueBatch::Value> found;
    rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        found = ColumnValue(select, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return found;
}

}  // namespace

std::optional<KeyValueBatch::Value> KeyValueStore::Read(std::string_view key) {
    if (!db_) return std::nullopt;
    int rc = SQLITE_OK;
    auto found = Lookup(db_->select, key, rc);
    if (rc == SQLITE_OK) return found;
    std::string error = sqlite3_errmsg(db_->handle);
    if (IsDamage(rc))
        Recover(error);
    else
        Log::Error("KeyValueStore: reading '" + std::string(key) + "' failed: " + error);
    return std::nullopt;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    auto v = Read(key);
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    auto v = Read(key);
    if (const float* f = v ? std::get_if<float>(&*v) : nullptr) return *f;
    if (const int* i = v ? std::get_if<int>(&*v) : nullptr) return static_cast<float>(*i);
    return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Read(key);
    const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Read(key).has_value();
}

std::vector<std::pair<std::string, KeyValueBatch::Value>> KeyValueStore::Entries() {
    std::vector<std::pair<std::string, KeyValueBatch::Value>> entries;
    if (!db_) return entries;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_->handle, "SELECT key, value FROM kv ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        Log::Error(std::string("KeyValueStore: listing failed: ") + sqlite3_errmsg(db_->handle));
        return entries;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto value = ColumnValue(stmt, 1);
        if (value)
            entries.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                 std::move(*value));
    }
    sqlite3_finalize(stmt);
    return entries;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    return Commit(KeyValueBatch().SetInt(key, value));
}
bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Commit(KeyValueBatch().SetFloat(key, value));
}
bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Commit(KeyValueBatch().SetString(key, value));
}
bool KeyValueStore::DeleteKey(std::string_view key) {
    return Commit(KeyValueBatch().DeleteKey(key));
}

bool KeyValueStore::Commit(const KeyValueBatch& batch) {
    if (batch.Empty()) return true;
    if (!db_) return false;
    std::string error;
    int rc = db_->Apply(batch, error);
    if (IsDamage(rc)) {
        // The damaged file is gone; the writes go to the fresh one.
        Recover(error);
        if (!db_) return false;
        rc = db_->Apply(batch, error);
    }
    if (rc == SQLITE_OK) return true;
    Log::Error("KeyValueStore: write failed, nothing changed: " + error);
    return false;
}

std::string KeyValueStore::IntegrityReport(bool full) {
    std::string out = "no database";
    if (db_) QueryText(db_->handle, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", out);
    return out;
}

}  // namespace engine
