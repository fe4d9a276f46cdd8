#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so each value keeps the kind it was bound with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL CHECK(length(key) > 0), value) "
    "WITHOUT ROWID";

// Moved-aside copies kept for a look; older ones are deleted when another is made.
constexpr size_t kAsideCopiesKept = 3;
// The store holds a few kilobytes; a file far larger is not copied into memory.
constexpr uintmax_t kMaxCopyBytes = uintmax_t{64} << 20;

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of the storage itself, as opposed to a write the database refuses.
bool IsStorageFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

// Why a database could not be used.
struct Failure {
    int rc = SQLITE_OK;
    std::string message;
};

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

constexpr const char* kFileAndSides[] = {"", "-wal", "-shm"};

// A moved-aside copy: "<path>.corrupt-<time>", then "-<number>" from the second one in a second.
struct AsideCopy {
    std::string stamp;
    int number = 1;
    std::string path;  // of the database copy; its side files add "-wal" and "-shm"
};

// The moved-aside copies of the database, newest first.
std::vector<AsideCopy> AsideCopies(const std::string& path) {
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".corrupt-";
    const size_t stampSize = Timestamp().size();
    std::vector<AsideCopy> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm")) name.resize(name.size() - 4);
        std::string_view rest = std::string_view(name).substr(prefix.size());
        AsideCopy copy{std::string(rest.substr(0, stampSize)), 1, (folder / name).string()};
        if (rest.size() > stampSize + 1)
            std::from_chars(rest.data() + stampSize + 1, rest.data() + rest.size(), copy.number);
        bool known = std::any_of(copies.begin(), copies.end(),
                                 [&](const AsideCopy& c) { return c.path == copy.path; });
        if (!known) copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const AsideCopy& a, const AsideCopy& b) {
        return std::tie(a.stamp, a.number) > std::tie(b.stamp, b.number);
    });
    return copies;
}

// Renames the database and its side files to a name newer than every earlier copy's. When a
// rename fails, whatever was renamed goes back and none is returned: the data is never deleted.
std::optional<std::string> MoveAside(const std::string& path) {
    const std::string stamp = Timestamp();
    int number = 1;
    for (const AsideCopy& copy : AsideCopies(path))
        if (copy.stamp == stamp) number = std::max(number, copy.number + 1);
    std::string aside = path + ".corrupt-" + stamp;
    if (number > 1) aside += "-" + std::to_string(number);
    std::error_code ec;
    std::vector<std::string> moved;
    for (const char* side : kFileAndSides) {
        if (!fs::exists(path + side, ec)) continue;
        fs::rename(path + side, aside + side, ec);
        if (!ec) {
            moved.push_back(side);
            continue;
        }
        Log::Error("KeyValueStore: cannot move " + path + side + " aside: " + ec.message());
        for (const std::string& back : moved) fs::rename(aside + back, path + back, ec);
        return std::nullopt;
    }
    return aside;
}

// Deletes all but the newest kAsideCopiesKept moved-aside copies of the database.
void PruneAsideCopies(const std::string& path) {
    std::vector<AsideCopy> copies = AsideCopies(path);
    std::error_code ec;
    for (size_t i = kAsideCopiesKept; i < copies.size(); ++i)
        for (const char* side : kFileAndSides) fs::remove(copies[i].path + side, ec);
}

// The database file's bytes when it is a readable file of a plausible size, else empty.
std::string ReadImage(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxCopyBytes || ec) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return in.bad() ? std::string() : bytes;
}

}  // namespace

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    bool persistent = false;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Db() {
        for (sqlite3_stmt* s : {select, upsert, raise, erase, begin, commit, rollback})
            sqlite3_finalize(s);
        sqlite3_close(handle);
    }

    // Opens, configures and checks the database file; null with `failure` set when it is
    // unusable. A file the system lets us only read opens, not persistent.
    static std::unique_ptr<Db> OpenFile(const std::string& path, Failure& failure) {
        auto db = std::make_unique<Db>();
        int rc = sqlite3_open_v2(path.c_str(), &db->handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            failure = {rc, db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc)};
            return nullptr;
        }
        sqlite3_extended_result_codes(db->handle, 1);
        // A second copy of the game holding the file briefly should not fail a write.
        sqlite3_busy_timeout(db->handle, 2000);
        std::string out;
        if (rc = QueryText(db->handle, "PRAGMA journal_mode=WAL", out); rc != SQLITE_OK) {
            failure = {rc, out};
            return nullptr;
        }
        if (out != "wal") Log::Warning("KeyValueStore: " + path + " runs without WAL: " + out);
        if (!db->Prepare(failure)) return nullptr;
        db->persistent = sqlite3_db_readonly(db->handle, "main") == 0;
        return db;
    }

    // A database in memory, holding a copy of the values in `image` (a database file's bytes)
    // when that copy checks out, else empty.
    static std::unique_ptr<Db> InMemory(const std::string& image, Failure& failure) {
        if (!image.empty()) {
            auto copy = std::make_unique<Db>();
            Failure ignored;  // a copy that does not check out only costs its values
            if (copy->Load(image) && copy->Prepare(ignored)) return copy;
        }
        auto db = std::make_unique<Db>();
        int rc = sqlite3_open_v2(kInMemory, &db->handle, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK || !db->Prepare(failure)) {
            if (rc != SQLITE_OK) failure = {rc, sqlite3_errstr(rc)};
            return nullptr;
        }
        return db;
    }

    bool Load(const std::string& image) {
        if (sqlite3_open_v2(kInMemory, &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            image.size() < 100)
            return false;
        auto size = static_cast<sqlite3_int64>(image.size());
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
        if (!bytes) return false;
        std::memcpy(bytes, image.data(), image.size());
        // Header bytes 18 and 19 are 2 in a WAL database, which memory cannot hold; 1 reads the
        // same pages as a rollback-journal database.
        if (bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
        return sqlite3_deserialize(
                   handle, "main", bytes, size, size,
                   SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
    }

    // Checks an open database, creates the table and readies the statements. A check that finds
    // problems is damage.
    bool Prepare(Failure& failure) {
        sqlite3_extended_result_codes(handle, 1);
        std::string out;
        int rc = QueryText(handle, "PRAGMA synchronous=FULL", out);
        if (rc == SQLITE_OK) rc = QueryText(handle, "PRAGMA quick_check", out);
        if (rc == SQLITE_OK && out != "ok") rc = SQLITE_CORRUPT;
        if (rc == SQLITE_OK) rc = QueryText(handle, kSchema, out);
        if (rc != SQLITE_OK) {
            failure = {rc, out};
            return false;
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select, "SELECT value FROM kv WHERE key = ?1"},
            {&upsert, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
            {&raise,
             "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
             "CASE WHEN typeof(value) = 'integer' AND value > excluded.value THEN value "
             "ELSE excluded.value END"},
            {&erase, "DELETE FROM kv WHERE key = ?1"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (auto [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                failure = {rc, sqlite3_errmsg(handle)};
                return false;
            }
        }
        return true;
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
            sqlite3_stmt* stmt = std::holds_alternative<KeyValueBatch::Delete>(op.value) ? erase
                                 : op.onlyUp                                             ? raise
                                                                                         : upsert;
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
    if (path_ != kInMemory) {
        std::error_code ec;
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    Open();
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsPersistent() const {
    return db_ && db_->persistent;
}

void KeyValueStore::Open() {
    db_.reset();
    Failure failure;
    if (path_ != kInMemory) {
        db_ = Db::OpenFile(path_, failure);
        if (!db_ && IsDamage(failure.rc)) {
            if (auto aside = MoveAside(path_)) {
                Log::Error("KeyValueStore: database " + path_ + " is unusable (" + failure.message +
                           "); moved aside to " + *aside + "; starting a fresh one");
                PruneAsideCopies(path_);
                db_ = Db::OpenFile(path_, failure);
            }
        }
        if (db_) {
            if (!db_->persistent) NotKept(path_ + " is read-only");
            return;
        }
        Log::Error("KeyValueStore: cannot use " + path_ + " (" + failure.message +
                   "); the file is left as it is and values are kept in memory only");
        NotKept(path_ + ": " + failure.message);
    }
    db_ = Db::InMemory(path_ != kInMemory ? ReadImage(path_) : std::string(), failure);
    if (!db_)
        Log::Error("KeyValueStore: no database at all (" + failure.message + "); nothing is kept");
}

void KeyValueStore::NotKept(const std::string& reason) {
    if (notKeptSaid_) return;
    notKeptSaid_ = true;
    std::fprintf(stderr, "Progress is not being kept: %s\n", reason.c_str());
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
    Log::Error("KeyValueStore: reading '" + std::string(key) +
               "' failed: " + sqlite3_errmsg(db_->handle));
    if (!IsDamage(rc)) return std::nullopt;
    // Opening again checks the file: a damaged one is replaced, a sound one read once more.
    Open();
    found = db_ ? Lookup(db_->select, key, rc) : std::nullopt;
    return rc == SQLITE_OK ? found : std::nullopt;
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
bool KeyValueStore::RaiseInt(std::string_view key, int value) {
    return Commit(KeyValueBatch().RaiseInt(key, value));
}

bool KeyValueStore::Commit(const KeyValueBatch& batch) {
    if (batch.Empty()) return true;
    if (!db_) return false;
    std::string error;
    int rc = db_->Apply(batch, error);
    if (IsDamage(rc)) {
        // Opening again checks the file: the writes go to a fresh one when it was damaged.
        Log::Error("KeyValueStore: write failed: " + error);
        Open();
        if (!db_) return false;
        rc = db_->Apply(batch, error);
    }
    if (rc == SQLITE_OK) return true;
    Log::Error("KeyValueStore: write failed, nothing changed: " + error);
    if (IsStorageFault(rc)) NotKept(path_ + ": " + error);
    return false;
}

std::string KeyValueStore::IntegrityReport(bool full) {
    std::string out = "no database";
    if (db_) QueryText(db_->handle, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", out);
    return out;
}

}  // namespace engine
