// SettingsStore: the game's persistent key-value store of ints, floats and texts.
//
// Everything is loaded into memory when the store opens, so reads never touch
// the disk. Sets change memory and remember the key as changed; nothing reaches
// the file until flush(), which writes only the changed and deleted keys in a
// single transaction. A flush that returned true survives the process being
// killed right after (and a power cut: every commit is synced), and a crash at
// any moment leaves the file readable with the last flushed values.
//
// The destructor does NOT flush: changes not flushed are dropped exactly as a
// crash would drop them, so the game decides when saving happens.
//
// Type rule: each key holds one value of one type. Setting a key with another
// type replaces the old value and type. Reading a key stored under another type
// returns the caller's default, as if the key were absent; hasKey() is true
// whatever the type.
//
// File layout: one table settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL,
// value) with type 1 = int (INTEGER), 2 = float (REAL), 3 = text (TEXT).
//
// A file that is not a database, fails its integrity check, or whose table has
// the wrong shape or unknown types is renamed to "<path>.damaged-<unix-seconds>"
// (with its -wal/-shm/-journal siblings), kept untouched for the player, and an
// empty store starts at the original path. A file that merely cannot be used
// right now (missing directory, no permission, locked by another running game)
// is left alone; like any other failure it gives an in-memory store for the
// session. Both cases are logged as errors naming the file.
//
// Not thread-safe: use one store from one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
  public:
    // Opens (or creates) the store at `path`; ":memory:" or "" gives a store that
    // is never saved (for tests). Never null; problems are logged, never thrown.
    static std::unique_ptr<SettingsStore> open(const std::string& path, Log& log);
    // The file name of the player's main settings file.
    static constexpr const char* kDefaultFileName = "settings.db";

    // The player's settings file named `fileName` in the data directory:
    // $XDG_DATA_HOME/holster/<fileName>, else $HOME/.local/share/holster/<fileName>.
    // $HOLSTER_SETTINGS names the main file (kDefaultFileName) itself, and any other
    // file sits beside it. Its directory is created; "" when none of these can be
    // worked out.
    static std::string defaultPath(const std::string& fileName = kDefaultFileName);

    // Drops unflushed changes (see the file comment).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The int under `key`, or `def` when absent or stored as another type.
    int getInt(std::string_view key, int def = 0) const;
    // The float under `key`, or `def` when absent or stored as another type.
    float getFloat(std::string_view key, float def = 0.0f) const;
    // The text under `key`, or `def` when absent or stored as another type.
    std::string getString(std::string_view key, std::string_view def = "") const;

    // Stores an int under `key`, replacing any value of any type.
    void setInt(std::string_view key, int value);
    // Stores a float under `key`; NaN is refused with an error and the old value kept.
    void setFloat(std::string_view key, float value);
    // Stores a text under `key`, replacing any value of any type.
    void setString(std::string_view key, std::string_view value);

    // True when `key` holds a value of any type.
    bool hasKey(std::string_view key) const;
    // Removes `key`; the file forgets it at the next flush.
    void deleteKey(std::string_view key);
    // Removes every key; the file is emptied at the next flush.
    void deleteAll();
    // Writes the changes since the last successful flush in one transaction.
    // On failure logs an error, keeps the changes for the next try, returns false.
    bool flush();

    // True when flushes reach a file (false for in-memory and fallback stores).
    bool isPersistent() const { return persistent_; }
    // The file in use, or "" for an in-memory store.
    const std::string& path() const { return path_; }
    // Tops up the room for keys not held yet, so that setting them costs no
    // allocation (open() makes it; a level's load tops it up for its play).
    void makeRoom();
    // Number of keys currently held.
    std::size_t size() const { return values_.size(); }
    // True when some change has not been flushed yet.
    bool hasUnflushedChanges() const { return clearAll_ || changedCount_ != 0; }

  private:
    // Hash usable with both std::string and std::string_view keys.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Alternative order matches the type codes in the file minus one.
    using Value = std::variant<int, float, std::string>;
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using Marks = std::unordered_map<std::string, bool, KeyHash, std::equal_to<>>;
    // Releases SQLite handles on destruction.
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* stmt) const;
    };
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // Why attaching a file failed: Damaged files are moved aside, others left alone.
    enum class Attach { Opened, Damaged, Unavailable };

    explicit SettingsStore(Log& log);

    // open() without the room for new keys.
    static std::unique_ptr<SettingsStore> attach(const std::string& path, Log& log);

    // Opens, checks and loads `path`; on failure leaves the store detached.
    Attach attachFile(const std::string& path, std::string& problem);
    // Integrity, table shape and every row, read before anything is written.
    Attach checkAndLoad(std::string& problem);
    bool attachMemory(std::string& problem);
    bool createTableAndStatements(std::string& problem);
    void detach();
    bool exec(const char* sql, std::string& problem);
    Statement prepare(const char* sql, std::string& problem);
    bool writeChanges(std::string& problem);
    bool step(sqlite3_stmt* stmt, std::string& problem);
    void set(std::string_view key, Value value);
    void markChanged(std::string_view key);
    void lowerMarks();
    const Value* find(std::string_view key) const;

    Log& log_;
    std::string path_;
    bool persistent_ = false;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    // The file's rows plus unflushed changes: every read is answered here.
    Values values_;
    // Every key set or deleted this session, true when changed since the last
    // flush (absent from values_ means deleted). A flush only lowers the marks, so
    // banking coins (a set and a flush each) reuses the key made the first time.
    Marks changed_;
    // Spare entries made by makeRoom() whose key strings already have room for a
    // long key: a key first set in play (a level's first completion) takes one,
    // and with the buckets reserved then, costs no allocation.
    std::vector<Values::node_type> spareValues_;
    std::vector<Marks::node_type> spareMarks_;
    std::size_t changedCount_ = 0;  // marks raised in changed_
    // deleteAll() was called: the next flush empties the table first.
    bool clearAll_ = false;
};

}  // namespace engine
