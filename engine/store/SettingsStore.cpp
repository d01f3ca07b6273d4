#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kMemoryPath = ":memory:";
// How long a flush waits for another running copy of the game to finish writing.
constexpr int kBusyTimeoutMs = 2000;

// Codes that say the file's content is bad, as opposed to out of reach right now.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Built in one buffer: GCC 12 takes the chained + here for an overlapping copy
// (a false -Wrestrict warning).
std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// Renames a damaged file and its journal siblings to a free
// "<path>.damaged-<unix-seconds>" name (SQLite pairs the renamed siblings with
// the renamed file, so the copy stays openable). Returns the new name, or ""
// with `problem` set.
std::string moveAside(const std::string& path, std::string& problem) {
    namespace fs = std::filesystem;
    const std::string base = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    std::error_code ec;
    // Never overwrite a copy kept earlier in the same second.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        problem = "could not rename it to " + inQuotes(aside) + ": " + ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string sibling = path + suffix;
        if (!fs::exists(fs::symlink_status(sibling, ec))) {
            continue;
        }
        // A leftover log beside a new empty file could be replayed into it.
        fs::rename(sibling, aside + suffix, ec);
        if (ec) {
            problem = "kept it as " + inQuotes(aside) + " but could not move " + inQuotes(sibling) +
                      ": " + ec.message();
            return "";
        }
    }
    return aside;
}

// Same type and same bits: -0.0f differs from 0.0f here.
bool sameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Keys first set in play that the store has room for, and the length of key each
// spare entry holds without growing.
constexpr std::size_t kSpareKeys = 16;
constexpr std::size_t kSpareKeyLength = 48;

// Tops `stock` up to kSpareKeys entries, each with a key string of kSpareKeyLength room.
template <class Map>
void stockEntries(std::vector<typename Map::node_type>& stock,
                  const typename Map::mapped_type& blank) {
    Map made;
    for (std::size_t i = stock.size(); i < kSpareKeys; ++i) {
        std::string key = std::to_string(i);
        key.reserve(kSpareKeyLength);
        made.emplace(std::move(key), blank);
    }
    stock.reserve(kSpareKeys);
    while (!made.empty()) {
        stock.push_back(made.extract(made.begin()));
    }
}

// Inserts `key` (absent from `map`) with `value`, in a spare entry when one has room.
template <class Map>
typename Map::iterator insertKey(Map& map, std::vector<typename Map::node_type>& stock,
                                 std::string_view key, typename Map::mapped_type value) {
    if (stock.empty() || stock.back().key().capacity() < key.size()) {
        return map.emplace(std::string(key), std::move(value)).first;
    }
    typename Map::node_type entry = std::move(stock.back());
    stock.pop_back();
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    return map.insert(std::move(entry)).position;
}

}  // namespace

void SettingsStore::FinalizeStatement::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

void SettingsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SettingsStore::SettingsStore(Log& log) : log_(log) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, Log& log) {
    std::unique_ptr<SettingsStore> store = attach(path, log);
    store->makeRoom();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::attach(const std::string& path, Log& log) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(log));
    std::string problem;
    if (path.empty() || path == kMemoryPath) {
        if (!store->attachMemory(problem)) {
            log.error("could not create in-memory settings (" + problem + "); flushes will fail");
        }
        return store;
    }

    Attach result = store->attachFile(path, problem);
    if (result == Attach::Opened) {
        return store;
    }
    std::string message = "settings file " + inQuotes(path);
    if (result == Attach::Damaged) {
        message += " is damaged (" + problem + ")";
        const std::string aside = moveAside(path, problem);
        if (aside.empty()) {
            message += "; " + problem;
        } else {
            message += "; kept it as " + inQuotes(aside);
            if (store->attachFile(path, problem) == Attach::Opened) {
                log.error(message + " and started with empty settings");
                return store;
            }
            message += "; could not start a new file there (" + problem + ")";
        }
    } else {
        message += " cannot be used (" + problem + ")";
    }
    if (store->attachMemory(problem)) {
        message += "; settings will not be saved this session";
    } else {
        message += "; in-memory settings failed too (" + problem + ")";
    }
    log.error(message);
    return store;
}

std::string SettingsStore::defaultPath(const std::string& fileName) {
    namespace fs = std::filesystem;
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string chosen = env("HOLSTER_SETTINGS");
    if (!chosen.empty() && fileName != kDefaultFileName) {
        chosen = (fs::path(chosen).parent_path() / fileName).string();
    } else if (chosen.empty()) {
        const std::string xdg = env("XDG_DATA_HOME");
        const std::string home = env("HOME");
        fs::path base;
        // Relative XDG paths are invalid by that convention and are skipped.
        if (!xdg.empty() && fs::path(xdg).is_absolute()) {
            base = xdg;
        } else if (!home.empty()) {
            base = fs::path(home) / ".local" / "share";
        } else {
            return "";
        }
        chosen = (base / "holster" / fileName).string();
    }
    // A failure here shows up, logged, when the store tries to open the file.
    const fs::path parent = fs::path(chosen).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
    }
    return chosen;
}

SettingsStore::Attach SettingsStore::attachFile(const std::string& path, std::string& problem) {
    detach();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    auto fail = [this](int code) {
        detach();
        return isDamage(code) ? Attach::Damaged : Attach::Unavailable;
    };
    if (rc != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return fail(rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file is known good, closing must not checkpoint a log into it:
    // a damaged file is kept aside exactly as found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const Attach checked = checkAndLoad(problem);
    if (checked != Attach::Opened) {
        detach();
        return checked;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Write-ahead log with a sync on every commit: a flush is one append to the
    // log plus one fsync (the rollback journal needs four), and a flush
    // that returned is on the disk, so it survives a kill and a power cut. A torn
    // append is ignored on the next open thanks to the log's checksums.
    Statement mode = prepare("PRAGMA journal_mode=WAL", problem);
    if (!mode) {
        return fail(sqlite3_extended_errcode(raw));
    }
    const int modeRc = sqlite3_step(mode.get());
    if (modeRc != SQLITE_ROW) {
        problem = sqlite3_errmsg(raw);
        return fail(modeRc);
    }
    // Some file systems cannot share the log's index; the synced rollback
    // journal is just as safe there, only slower.
    if (sqlite3_stricmp(columnText(mode.get(), 0).c_str(), "wal") != 0) {
        log_.info("settings file " + inQuotes(path) + " uses a rollback journal (no WAL support)");
    }
    mode.reset();
    if (!exec("PRAGMA synchronous=FULL", problem) || !createTableAndStatements(problem)) {
        return fail(sqlite3_extended_errcode(raw));
    }
    path_ = path;
    persistent_ = true;
    return Attach::Opened;
}

SettingsStore::Attach SettingsStore::checkAndLoad(std::string& problem) {
    sqlite3* db = db_.get();
    auto failure = [&problem, db](int code) {
        problem = sqlite3_errmsg(db);
        return isDamage(code) ? Attach::Damaged : Attach::Unavailable;
    };

    // Reading nothing but the file is checked before anything is written to it.
    Statement check = prepare("PRAGMA quick_check", problem);
    if (!check) {
        return failure(sqlite3_extended_errcode(db));
    }
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        return failure(rc);
    }
    const std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") {
        problem = "integrity check failed: " + verdict;
        return Attach::Damaged;
    }

    Statement columns = prepare("SELECT name, pk FROM pragma_table_info('settings')", problem);
    if (!columns) {
        return failure(sqlite3_extended_errcode(db));
    }
    static constexpr const char* kColumns[] = {"key", "type", "value"};
    int count = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const bool keyColumn = count == 0;
        shapeOk = shapeOk && count < 3 &&
                  sqlite3_stricmp(columnText(columns.get(), 0).c_str(), kColumns[count]) == 0 &&
                  (sqlite3_column_int(columns.get(), 1) == 1) == keyColumn;
        ++count;
    }
    if (rc != SQLITE_DONE) {
        return failure(rc);
    }
    if (count == 0) {
        // No settings table: a new file, unless it is some other database.
        Statement objects = prepare("SELECT count(*) FROM sqlite_master", problem);
        if (!objects || sqlite3_step(objects.get()) != SQLITE_ROW) {
            return failure(sqlite3_extended_errcode(db));
        }
        if (sqlite3_column_int(objects.get(), 0) != 0) {
            problem = "it holds other tables but no settings table";
            return Attach::Damaged;
        }
        return Attach::Opened;
    }
    if (!shapeOk || count != 3) {
        problem = "the settings table does not have the columns (key PRIMARY KEY, type, value)";
        return Attach::Damaged;
    }

    Statement rows = prepare("SELECT key, type, value FROM settings", problem);
    if (!rows) {
        return failure(sqlite3_extended_errcode(db));
    }
    sqlite3_stmt* row = rows.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            problem = "a key is not text";
            return Attach::Damaged;
        }
        std::string key = columnText(row, 0);
        const sqlite3_int64 type =
            sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : 0;
        const int storage = sqlite3_column_type(row, 2);
        if (type == 1 && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                problem = "int setting " + inQuotes(key) + " is out of range";
                return Attach::Damaged;
            }
            values_.emplace(std::move(key), static_cast<int>(v));
        } else if (type == 2 && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                problem = "float setting " + inQuotes(key) + " is out of range";
                return Attach::Damaged;
            }
            values_.emplace(std::move(key), static_cast<float>(v));
        } else if (type == 3 && storage == SQLITE_TEXT) {
            std::string text = columnText(row, 2);
            values_.emplace(std::move(key), std::move(text));
        } else {
            problem =
                "setting " + inQuotes(key) + " has an unknown type or a value of the wrong kind";
            return Attach::Damaged;
        }
    }
    if (rc != SQLITE_DONE) {
        return failure(rc);
    }
    return Attach::Opened;
}

bool SettingsStore::attachMemory(std::string& problem) {
    detach();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(kMemoryPath, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        detach();
        return false;
    }
    if (!createTableAndStatements(problem)) {
        detach();
        return false;
    }
    return true;
}

bool SettingsStore::createTableAndStatements(std::string& problem) {
    if (!exec("CREATE TABLE IF NOT EXISTS settings"
              "(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
              problem)) {
        return false;
    }
    // IMMEDIATE takes the write lock up front, so a busy file fails before any change.
    begin_ = prepare("BEGIN IMMEDIATE", problem);
    commit_ = prepare("COMMIT", problem);
    rollback_ = prepare("ROLLBACK", problem);
    upsert_ = prepare(
        "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        problem);
    deleteOne_ = prepare("DELETE FROM settings WHERE key = ?1", problem);
    deleteEvery_ = prepare("DELETE FROM settings", problem);
    return begin_ && commit_ && rollback_ && upsert_ && deleteOne_ && deleteEvery_;
}

void SettingsStore::detach() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    deleteOne_.reset();
    deleteEvery_.reset();
    db_.reset();
    path_.clear();
    persistent_ = false;
    values_.clear();
    changed_.clear();
    changedCount_ = 0;
    clearAll_ = false;
}

bool SettingsStore::exec(const char* sql, std::string& problem) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error) == SQLITE_OK) {
        return true;
    }
    problem = error ? error : sqlite3_errmsg(db_.get());
    sqlite3_free(error);
    return false;
}

SettingsStore::Statement SettingsStore::prepare(const char* sql, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db_.get());
    }
    return Statement(stmt);
}

bool SettingsStore::step(sqlite3_stmt* stmt, std::string& problem) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        problem = sqlite3_errmsg(db_.get());
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SettingsStore::writeChanges(std::string& problem) {
    if (!step(begin_.get(), problem)) {
        return false;
    }
    if (clearAll_ && !step(deleteEvery_.get(), problem)) {
        return false;
    }
    for (const auto& [key, changed] : changed_) {
        if (!changed) {
            continue;
        }
        const Value* value = find(key);
        sqlite3_stmt* stmt = value ? upsert_.get() : deleteOne_.get();
        // Bound texts are only borrowed: step() clears the bindings before they can change.
        int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value && rc == SQLITE_OK) {
            rc = sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()) + 1);
        }
        if (value && rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(value)) {
                rc = sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(value)) {
                rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                rc = sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC,
                                         SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            problem = "setting " + inQuotes(key) + ": " + sqlite3_errstr(rc);
            sqlite3_clear_bindings(stmt);
            return false;
        }
        if (!step(stmt, problem)) {
            return false;
        }
    }
    return step(commit_.get(), problem);
}

bool SettingsStore::flush() {
    if (!hasUnflushedChanges()) {
        return true;
    }
    // The problem text is made only on failure: a flush runs for every coin banked.
    std::string problem;
    if (db_) {
        if (writeChanges(problem)) {
            lowerMarks();
            clearAll_ = false;
            return true;
        }
        // A failed COMMIT can leave the transaction open; undo it all.
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            std::string ignored;
            step(rollback_.get(), ignored);
        }
    } else {
        problem = "no database is open";
    }
    log_.error("could not save settings" + (path_.empty() ? "" : " to " + inQuotes(path_)) + ": " +
               problem + "; the changes are kept for the next flush");
    return false;
}

void SettingsStore::lowerMarks() {
    for (auto& entry : changed_) {
        entry.second = false;
    }
    changedCount_ = 0;
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    const Value* value = find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    const Value* value = find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    const Value* value = find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void SettingsStore::makeRoom() {
    values_.reserve(values_.size() + kSpareKeys);
    changed_.reserve(changed_.size() + kSpareKeys);
    stockEntries<Values>(spareValues_, Value{});
    stockEntries<Marks>(spareMarks_, false);
}

void SettingsStore::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        insertKey(values_, spareValues_, key, std::move(value));
    } else if (sameValue(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    markChanged(key);
}

void SettingsStore::markChanged(std::string_view key) {
    auto it = changed_.find(key);
    if (it == changed_.end()) {
        it = insertKey(changed_, spareMarks_, key, false);
    }
    if (!it->second) {
        it->second = true;
        ++changedCount_;
    }
}

void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which the next open would call damage.
    if (std::isnan(value)) {
        log_.error("refused to store NaN in float setting " + inQuotes(key) +
                   "; it keeps its previous value");
        return;
    }
    set(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool SettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    markChanged(key);
}

void SettingsStore::deleteAll() {
    values_.clear();
    lowerMarks();
    clearAll_ = true;
}

}  // namespace engine
