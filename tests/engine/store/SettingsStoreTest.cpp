/*
 * Exercises the settings store against real SQLite files in a temporary folder. Most tests write
 * through one store, flush, let it go out of scope and open the file again, so that they check the
 * file and not the memory. A second SQLite connection stands in for another process: it audits
 * writes, makes them fail or locks the file. Other tests kill a writing child process, damage the
 * file before it is opened, or steer the default path through environment variables. The fixture's
 * log is shared by all stores of a test, and tests clear it where an earlier message could mislead
 * a check.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A second connection to the store's file, as another process would see it.
Db connect(const std::string& path) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // SQLite may hand out a handle even when opening fails, and it must be closed as well, so it
    // is wrapped either way.
    return Db(raw, &sqlite3_close);
}

// The key `prefix` and `i`, e.g. "i3".
std::string numbered(char prefix, std::size_t i) {
    std::string key(1, prefix);
    key += std::to_string(i);
    return key;
}

void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    // SQLite allocates the message, so it has to be freed with SQLite's own function, which
    // accepts null after a success.
    sqlite3_free(error);
}

// Every value of the first column of `sql`, as text.
std::vector<std::string> column(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The text belongs to the statement and is gone after the next step, so it is copied here.
        // SQL NULL comes back as a null pointer and is written as "NULL".
        out.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(stmt);
    return out;
}

std::string readBytes(const fs::path& path) {
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file when this returns. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lets tests compare floats by their bits. With == the values 0.0 and -0.0 are equal, and a lost
// sign would go unnoticed.
std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal. Each test gets a folder of its own.
        std::string dir = (fs::temp_directory_path() / "holster-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        path_ = (dir_ / "settings.db").string();
        log_.setStderr(false);
        log_.setCapture(true);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call opens the same file afresh, so a test gets a reopen by dropping one store and
    // calling this again.
    std::unique_ptr<SettingsStore> open() { return SettingsStore::open(path_, log_); }

    bool loggedError() const {
        return std::any_of(
            log_.entries().begin(), log_.entries().end(),
            [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; });
    }

    // Names in `dir` that start with "settings.db.damaged-".
    static std::vector<std::string> keptAside(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // Finding the prefix at position 0 means that the name starts with it. Side files of a
            // kept copy, such as one ending in "-wal", are listed too.
            if (name.rfind("settings.db.damaged-", 0) == 0) {
                names.push_back(name);
            }
        }
        // A folder is listed in no fixed order. Sorted, a name comes before longer names that
        // begin with it, so a copy precedes its side files and element 0 is the copy itself.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string path_;
    engine::Log log_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripExactlyThroughReopen) {
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // These are values that a detour through decimal text or a range check could spoil: the sign
    // of zero, the smallest denormal, both finite limits and both infinities.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // The length of 10 is given for the text with a zero byte, because the constructor would
    // otherwise stop there: 3 letters, the zero and 6 letters.
    const std::vector<std::string> texts = {"", "Holster", "h\xc3\xa9ros \xe2\x98\x85",
                                            std::string("nul\0inside", 10),
                                            std::string(100000, 'x')};
    {
        auto store = open();
        ASSERT_TRUE(store->isPersistent());
        for (std::size_t i = 0; i < ints.size(); ++i) {
            store->setInt(numbered('i', i), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store->setFloat(numbered('f', i), floats[i]);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            store->setString(numbered('s', i), texts[i]);
        }
        // Without this flush the changes would be dropped when the block ends.
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_FALSE(loggedError());
    // 5 ints, 8 floats and 5 texts make 18 keys.
    EXPECT_EQ(store->size(), ints.size() + floats.size() + texts.size());
    for (std::size_t i = 0; i < ints.size(); ++i) {
        // The default, 42, is none of the stored values, so a missing key cannot pass for a stored
        // one. The float and text loops do the same.
        EXPECT_EQ(store->getInt(numbered('i', i), 42), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bits(store->getFloat(numbered('f', i), 42.0f)), bits(floats[i])) << i;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->getString(numbered('s', i), "default"), texts[i]) << i;
    }
}

TEST_F(SettingsStoreTest, ReadsUnderAnotherTypeGiveTheDefaultAndTheLastSetTypeWins) {
    // Runs twice, on the store that was written to and on one reopened from the file, because the
    // type rules must hold in memory and after loading.
    auto check = [](const SettingsStore& store) {
        struct Read {
            const char* key;
            std::function<bool(const SettingsStore&)> givesDefault;
        };
        const Read reads[] = {
            {"int", [](const SettingsStore& s) { return s.getFloat("int", -9.5f) == -9.5f; }},
            {"int", [](const SettingsStore& s) { return s.getString("int", "dflt") == "dflt"; }},
            {"float", [](const SettingsStore& s) { return s.getInt("float", -9) == -9; }},
            {"float",
             [](const SettingsStore& s) { return s.getString("float", "dflt") == "dflt"; }},
            {"text", [](const SettingsStore& s) { return s.getInt("text", -9) == -9; }},
            {"text", [](const SettingsStore& s) { return s.getFloat("text", -9.5f) == -9.5f; }},
            {"was int", [](const SettingsStore& s) { return s.getInt("was int", -9) == -9; }},
        };
        for (const Read& read : reads) {
            // The key counts as present even when a read under another type gives the default, so
            // hasKey says nothing about the type.
            EXPECT_TRUE(store.hasKey(read.key)) << read.key;
            EXPECT_TRUE(read.givesDefault(store)) << read.key;
        }
        EXPECT_EQ(store.getInt("int"), 7);
        EXPECT_EQ(store.getFloat("float"), 2.5f);
        EXPECT_EQ(store.getString("text"), "seven");
        EXPECT_EQ(store.getString("was int"), "now text");
    };
    {
        auto store = open();
        store->setInt("int", 7);
        store->setFloat("float", 2.5f);
        store->setString("text", "seven");
        store->setInt("was int", 1);
        // Flushes the int first, so the next flush has to change the type of a row already in the
        // file and not merely add a text.
        ASSERT_TRUE(store->flush());
        store->setString("was int", "now text");
        ASSERT_TRUE(store->flush());
        check(*store);
    }
    check(*open());
}

TEST_F(SettingsStoreTest, DeletesReachTheFileOnFlush) {
    {
        auto store = open();
        for (const char* key : {"a", "b", "c"}) {
            store->setInt(key, 1);
        }
        ASSERT_TRUE(store->flush());
        store->deleteKey("a");
        // In memory the delete takes effect at once; the flush that follows takes it to the file.
        EXPECT_FALSE(store->hasKey("a"));
        ASSERT_TRUE(store->flush());
    }
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_TRUE(store->hasKey("b"));
        EXPECT_TRUE(store->hasKey("c"));
        // The later set must survive the delete before it, although both reach the file in the
        // same flush. A size of 1 after reopening shows that the old rows went and the new one
        // stayed.
        store->deleteAll();
        store->setInt("after", 2);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->getInt("after"), 2);
}

TEST_F(SettingsStoreTest, ChangesNotFlushedAreGoneAfterReopen) {
    {
        auto store = open();
        store->setInt("kept", 1);
        ASSERT_TRUE(store->flush());
        store->setInt("kept", 2);
        store->setString("new", "x");
        // Changes, additions and deletions are all pending when the store is destroyed.
        // Destruction does not flush, so the file keeps the 1 from the last flush.
        store->deleteAll();
    }
    auto store = open();
    EXPECT_EQ(store->getInt("kept"), 1);
    EXPECT_FALSE(store->hasKey("new"));
}

TEST_F(SettingsStoreTest, FlushWritesOnlyChangedAndDeletedKeys) {
    auto store = open();
    for (int i = 0; i < 10; ++i) {
        store->setInt(numbered('k', i), i);
    }
    // Stored as positive zero so that the later change to -0.0 differs in its sign bit and in
    // nothing else.
    store->setFloat("zero", 0.0f);
    ASSERT_TRUE(store->flush());

    Db other = connect(path_);
    // The triggers copy the key of each inserted, updated or deleted row to the audit table, which
    // shows exactly which rows the next flush touches. They are created after the first flush, so
    // its eleven keys are not recorded.
    run(other.get(),
        "CREATE TABLE audit(key TEXT);"
        "CREATE TRIGGER a1 AFTER INSERT ON settings BEGIN INSERT INTO audit VALUES(NEW.key); END;"
        "CREATE TRIGGER a2 AFTER UPDATE ON settings BEGIN INSERT INTO audit VALUES(NEW.key); END;"
        "CREATE TRIGGER a3 AFTER DELETE ON settings BEGIN INSERT INTO audit VALUES(OLD.key); END;");
    store->setInt("k1", 100);
    store->deleteKey("k2");
    store->setInt("k3", 3);          // same value: nothing to write
    store->setFloat("zero", -0.0f);  // different bits: a real change
    ASSERT_TRUE(store->flush());
    // Sorted in the query because the order in which a flush writes its keys is not part of what
    // is checked.
    EXPECT_EQ(column(other.get(), "SELECT key FROM audit ORDER BY key"),
              (std::vector<std::string>{"k1", "k2", "zero"}));
    EXPECT_FALSE(store->hasUnflushedChanges());
}

TEST_F(SettingsStoreTest, FailedFlushWritesNothingAndKeepsChangesForRetry) {
    auto store = open();
    store->setInt("keep", 1);
    ASSERT_TRUE(store->flush());

    Db other = connect(path_);
    // Lets every row through except k50, so the flush fails partway, when other rows may already
    // have been written in the same transaction.
    run(other.get(),
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'k50' "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    store->setInt("keep", 2);
    for (int i = 0; i < 100; ++i) {
        store->setInt(numbered('k', i), i);
    }
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log_.contains("disk says no"));
    EXPECT_TRUE(log_.contains(path_));
    // The file still holds the old value of `keep` and none of the new keys, so the failed flush
    // was rolled back as a whole.
    EXPECT_EQ(column(other.get(), "SELECT key || '=' || value FROM settings"),
              (std::vector<std::string>{"keep=1"}));
    // Memory keeps the new value while the file has the old one, and the difference stays pending.
    EXPECT_EQ(store->getInt("keep"), 2);

    run(other.get(), "DROP TRIGGER refuse");
    // No value is set again before this call. That the file then has 101 rows, the 100 keys and
    // `keep`, shows that the failed flush had kept its list of changes.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(column(other.get(), "SELECT count(*) FROM settings"),
              (std::vector<std::string>{"101"}));
    EXPECT_EQ(column(other.get(), "SELECT value FROM settings WHERE key = 'keep'"),
              (std::vector<std::string>{"2"}));
}

// A child flushes a counter (three keys at once) in a loop and reports each
// value once flush() returned; the parent kills it at various moments.
TEST_F(SettingsStoreTest, FlushedValuesSurviveSigkillAndFileStaysReadable) {
    int previous = 0;
    // With 0 the kill may land before the child has opened the store or flushed anything; the
    // larger counts hit it in the middle of its loop. The file is carried over from round to
    // round.
    for (int reportsBeforeKill : {0, 1, 20, 150}) {
        SCOPED_TRACE(reportsBeforeKill);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            engine::Log log;
            log.setStderr(false);
            // The child opens its store after the fork, as an SQLite connection must not be
            // carried across one. The parent has none open here, since its own is destroyed at the
            // end of each round.
            auto store = SettingsStore::open(path_, log);
            // Continues from the stored counter, so the numbers rise through all rounds and the
            // parent can compare one round with the next.
            for (int i = store->getInt("counter") + 1;; ++i) {
                store->setInt("counter", i);
                store->setInt("copy", i);
                store->setString("text", std::to_string(i));
                // A number is reported only once its flush has returned, so each one the parent
                // reads stands for a value that must survive. An int is small enough for a pipe to
                // take in one piece. _exit leaves without running the test framework's own
                // shutdown in the child.
                if (!store->flush() || write(fds[1], &i, sizeof i) != sizeof i) {
                    _exit(1);
                }
            }
        }
        // The parent has to give up its copy of the writing end, or the read loop after the kill
        // would wait for an end of file that cannot come.
        close(fds[1]);
        int last = 0;
        int value = 0;
        // Waits for the wanted number of reports and stops early if the child ends, because read
        // then returns 0.
        for (int n = 0; n < reportsBeforeKill && read(fds[0], &value, sizeof value) == sizeof value;
             ++n) {
            last = value;
        }
        kill(pid, SIGKILL);
        // Reports written before the kill landed still count.
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            last = value;
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that failed to flush leaves with code 1 instead of dying from the signal, and
        // this tells the two apart.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child failed a flush";

        auto store = open();
        EXPECT_FALSE(loggedError());
        const int counter = store->getInt("counter");
        // The counter may be ahead of the last report, since the kill can fall between a flush and
        // its report, but it may not be behind.
        EXPECT_GE(counter, last);
        EXPECT_GE(counter, previous);
        // The three keys are set before each flush, so equal values mean that no flush was applied
        // in part. The "0" default of the text matches the counter's when nothing was ever stored.
        EXPECT_EQ(store->getInt("copy"), counter);
        EXPECT_EQ(store->getString("text", "0"), std::to_string(counter));
        previous = counter;
    }
    // Guards against a run in which no round flushed anything and every comparison was between
    // zeros.
    EXPECT_GT(previous, 0);
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndAnEmptyStoreStarts) {
    // The connection closes when the lambda returns, so the file is complete before the store
    // opens it.
    auto makeDb = [](const std::string& path, const std::string& sql) {
        Db db = connect(path);
        run(db.get(), sql);
    };
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        // A fixed pattern, the same in every run: 11, 48, 85 and so on, wrapping at 256. It does
        // not start like an SQLite file.
        garbage.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Several rows are valid databases with one bad value. 4294967301 is 2^32 + 5 and would pass
    // as 5 if it were cut to 32 bits, and 1e300 is far beyond the largest float. In the last row,
    // 2000 padded texts spread the table over many pages; bytes 4096 to 12287 are then
    // overwritten, so the file header stays intact and the damage lies further in.
    const Case cases[] = {
        {"garbage with a log beside it",
         [&](const std::string& path) {
             writeBytes(path, garbage);
             writeBytes(path + "-wal", garbage.substr(100));
         }},
        {"wrong table shape",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(name TEXT, v); INSERT INTO settings VALUES('a', 1)");
         }},
        {"unknown type code",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES('volume', 9, 1)");
         }},
        {"an int past the int range",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES('coins', 1, 4294967301)");
         }},
        {"a float past the float range",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES('volume', 2, 1e300)");
         }},
        {"an int stored as text",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES('coins', 1, 'many')");
         }},
        {"a text stored as a number",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "INSERT INTO settings VALUES('name', 3, 12)");
         }},
        {"someone else's database",
         [&](const std::string& path) { makeDb(path, "CREATE TABLE scores(n)"); }},
        {"overwritten pages",
         [&](const std::string& path) {
             makeDb(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                    "INSERT INTO settings SELECT 'key' || i, 3, printf('%.50d', i) FROM n");
             std::string bytes = readBytes(path);
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
             writeBytes(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row keeps the copies set aside for one from being counted for another.
        const fs::path dir = dir_ / c.name;
        fs::create_directory(dir);
        const std::string path = (dir / "settings.db").string();
        c.make(path);
        // Both files are read before the open, because opening moves them away.
        const std::string before = readBytes(path);
        const bool hadLog = fs::exists(path + "-wal");
        const std::string logBefore = hadLog ? readBytes(path + "-wal") : "";

        log_.clearCapture();
        auto store = SettingsStore::open(path, log_);
        EXPECT_TRUE(loggedError());
        EXPECT_TRUE(log_.contains(path + "' is damaged"));
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->size(), 0u);

        // One kept copy (SQLite may have added its own index file beside the log).
        const std::vector<std::string> aside = keptAside(dir);
        ASSERT_FALSE(aside.empty());
        for (const std::string& name : aside) {
            // Every further name must begin with the first one, so they are its side files and not
            // a second copy.
            EXPECT_EQ(name.rfind(aside[0], 0), 0u) << name;
        }
        EXPECT_TRUE(log_.contains(aside[0]));
        EXPECT_EQ(readBytes(dir / aside[0]), before);
        if (hadLog) {
            // The log has to move along under the matching name; left behind, it would sit beside
            // the new, empty database.
            EXPECT_EQ(readBytes(dir / (aside[0] + "-wal")), logBefore);
        }

        // The replacement must be a working store on the original path, so a value is written, the
        // store closed and the file opened again without an error.
        store->setInt("fresh", 1);
        ASSERT_TRUE(store->flush());
        store.reset();
        log_.clearCapture();
        store = SettingsStore::open(path, log_);
        EXPECT_FALSE(loggedError());
        EXPECT_EQ(store->getInt("fresh"), 1);
        EXPECT_EQ(store->size(), 1u);
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedCopyInTheSameSecondKeepsTheFirst) {
    // Two damaged opens within one second; a run that crosses a second tries again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, std::string(4096, 'A'));
        // The returned store is a temporary and closes at once, leaving a fresh database at the
        // path, which the next write replaces with the second damaged content.
        open();
        writeBytes(path_, std::string(4096, 'B'));
        open();
        const std::vector<std::string> aside = keptAside(dir_);
        // Two copies are required even if the second changed between the opens, because the names
        // differ in that case as well.
        ASSERT_EQ(aside.size(), 2u);
        // The prefix is 20 characters long and the ten after it are the time part. Two opens in
        // one second give the plain name and the same name with "-1"; with other names the attempt
        // does not count and the loop starts over.
        const std::string first = "settings.db.damaged-" + aside[0].substr(20, 10);
        if (aside[0] != first || aside[1] != first + "-1") {
            continue;
        }
        EXPECT_EQ(readBytes(dir_ / aside[0]), std::string(4096, 'A'));
        EXPECT_EQ(readBytes(dir_ / aside[1]), std::string(4096, 'B'));
        EXPECT_TRUE(log_.contains(aside[1]));
        return;
    }
    FAIL() << "no two opens fell in the same second";
}

TEST_F(SettingsStoreTest, FileOutOfReachGivesAMemoryStoreAndIsLeftAlone) {
    {
        auto store = open();
        store->setInt("volume", 8);
        ASSERT_TRUE(store->flush());
    }
    fs::create_directory(dir_ / "folder");
    // Opened for all rows, though it takes its lock only in the last one, through that row's
    // `before`. The lock then stays until the connection is closed.
    Db holder = connect(path_);
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"a directory", (dir_ / "folder").string(), [] {}},
        {"missing directory", (dir_ / "nowhere" / "settings.db").string(), [] {}},
        {"locked by another process", path_,
         [&] { run(holder.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        log_.clearCapture();
        auto store = SettingsStore::open(c.path, log_);
        EXPECT_TRUE(log_.contains("'" + c.path + "' cannot be used"));
        EXPECT_FALSE(store->isPersistent());
        store->setInt("volume", 3);
        // A flush on a memory store reports success although nothing reaches the disk, so callers
        // need not treat it as a special case.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->getInt("volume"), 3);
    }
    // Closing the connection releases its lock; the open at the end would otherwise get a memory
    // store too.
    holder.reset();
    // A file that cannot be reached is not taken for a damaged one, so nothing was moved aside.
    EXPECT_TRUE(keptAside(dir_).empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    // The 3 set in the memory stores did not leak into the file, which still has the 8 from the
    // start.
    EXPECT_EQ(open()->getInt("volume"), 8);
}

TEST_F(SettingsStoreTest, NanIsRefusedAndThePreviousValueKept) {
    auto store = SettingsStore::open(":memory:", log_);
    EXPECT_FALSE(store->isPersistent());
    store->setFloat("sensitivity", 1.5f);
    // The refused set leaves the value of 1.5 in place and logs the key, so the caller can find
    // which setting was wrong.
    store->setFloat("sensitivity", std::nanf(""));
    EXPECT_TRUE(log_.contains("'sensitivity'"));
    EXPECT_EQ(store->getFloat("sensitivity"), 1.5f);
}

TEST_F(SettingsStoreTest, DefaultPathPrefersOverrideThenXdgThenHomeAndPutsModesBeside) {
    // The order matters: the saved values and each row's values are matched to these names by
    // index.
    const char* names[] = {"HOLSTER_SETTINGS", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = getenv(name);
        // Copied into a string because setenv may invalidate the pointer from getenv. An empty
        // optional marks a variable that was not set, which differs from one set to empty text.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    const std::string home = (dir_ / "home").string();
    const std::string xdg = (dir_ / "xdg").string();
    const std::string own = (dir_ / "own" / "s.db").string();
    struct Case {
        const char* holster;
        const char* xdg;
        const char* home;
        std::string expected;
        // Rows that leave this out ask for the default file name.
        const char* file = SettingsStore::kDefaultFileName;  // another mode's file
    };
    const std::string beside = (dir_ / "own" / "clicker.db").string();
    // Each row removes the source that won before it. A relative XDG path is passed over in favour
    // of HOME, and with no variable set the path is empty. For another file name the override
    // gives the folder and not the file: own/s.db leads to own/clicker.db.
    const Case cases[] = {
        {own.c_str(), xdg.c_str(), home.c_str(), own},
        {nullptr, xdg.c_str(), home.c_str(), xdg + "/holster/settings.db"},
        {nullptr, "relative/dir", home.c_str(), home + "/.local/share/holster/settings.db"},
        {nullptr, nullptr, home.c_str(), home + "/.local/share/holster/settings.db"},
        {nullptr, nullptr, nullptr, ""},
        {own.c_str(), xdg.c_str(), home.c_str(), beside, "clicker.db"},
        {nullptr, xdg.c_str(), home.c_str(), xdg + "/holster/clicker.db", "clicker.db"},
        {nullptr, nullptr, home.c_str(), home + "/.local/share/holster/clicker.db", "clicker.db"},
        {nullptr, nullptr, nullptr, "", "clicker.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const char* values[] = {c.holster, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            // A null entry has to remove the variable, since an empty value would be a different
            // case.
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        }
        const std::string path = SettingsStore::defaultPath(c.file);
        EXPECT_EQ(path, c.expected);
        if (!path.empty()) {
            // The test creates none of these folders, so defaultPath itself must have made them.
            EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
        }
    }
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // The loop above uses EXPECT and not ASSERT, so a failed check does not return before this
    // point.
    for (int i = 0; i < 3; ++i) {
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
    }
}

}  // namespace
