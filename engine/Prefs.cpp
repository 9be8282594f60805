/*
 * Keeps preferences in memory and mirrors them to an SQLite table. Open takes a lock file, checks
 * the store and loads its rows into values_; a damaged store is moved aside and a fresh one filled
 * from what could be read. Save writes the keys in dirty_ in one transaction and forgets them only
 * after the commit. SaveFailed sorts failures into those worth retrying, which leave the changes
 * pending, and those that call for a fresh store. Text for the player collects in notice_, while
 * trouble_ remembers which failure was last reported.
 */
#include "engine/Prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {
// kind: 0 integer, 1 float, 2 string
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value)";

// Extended codes carry the primary code in their low byte, so SQLITE_BUSY_SNAPSHOT, 517, masks to
// 5, which is SQLITE_BUSY.
bool Busy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// SQLite can hand out a connection even when opening fails, so this also runs after a failed open.
// Nulling the pointer is what makes isOpen answer false.
void CloseDb(sqlite3*& db) {
    if (db) sqlite3_close(db);
    db = nullptr;
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    // If the SQL cannot be prepared, s stays null, which callers test before stepping. Finalizing
    // null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

Prefs::~Prefs() {
    Close();
}

bool Prefs::Open(const std::string& filePath) {
    // Gives up the old connection and lock first, since the path may change. Pending changes are
    // dropped, not saved.
    Close();
    values_.clear();
    dirty_.clear();
    warned_.clear();
    clearAll_ = false;
    setAside_.clear();
    notice_.clear();
    trouble_.clear();
    readOnly_ = false;
    path_ = filePath;
    if (!TakeOwnership()) {
        readOnly_ = true;
        const std::string line =
            "Another copy of the game is open: progress made in this one will not be saved";
        Log::Warning("the preferences store " + path_ +
                     " is in use by another copy of the game; this one reads it and does not "
                     "save");
        notice_ = line;
    }
    // Opening may wait for another program's write to end; saves in play never do.
    std::string damage;
    // Stays SQLITE_OK when the check itself finds damage, and is set when SQLite could not do the
    // work. The Busy tests below rely on this to tell a locked store from a broken one.
    int code = SQLITE_OK;
    if (!OpenFile()) {
        damage = db_ ? sqlite3_errmsg(db_) : "cannot open";
        code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    } else if (damage = QuickCheck(code); damage.empty() && !Load(code)) {
        damage = sqlite3_errmsg(db_);
    } else if (!damage.empty() && !Busy(code)) {
        // What still reads is kept: a damaged page loses only its own rows.
        Load(code);
    }
    // Comes before the damage handling, because a store that is merely locked must not be moved
    // aside.
    if (db_ && Busy(code))
        return Standby("the preferences store " + path_ + " is locked by another program (" +
                           damage + "); the game plays without it and will not save",
                       "Another program holds the saved progress: progress made now will not be "
                       "saved");
    if (db_) sqlite3_busy_timeout(db_, 0);
    // A copy without the lock keeps the loaded values and lets go of the file. It returns before
    // StartAfresh, so only the owner replaces a damaged store.
    if (readOnly_) {
        CloseDb(db_);
        return true;
    }
    if (damage.empty()) return true;
    return StartAfresh(damage);
}

bool Prefs::Standby(const std::string& logLine, const std::string& playerLine) {
    // What was read is not the whole store: writing it back would lose the rest.
    values_.clear();
    readOnly_ = true;
    CloseDb(db_);
    Log::Warning(logLine);
    notice_ = playerLine;
    return false;
}

bool Prefs::TakeOwnership() {
    if (ownerFd_ >= 0) return true;
    // A lock of its own beside the store, held while the game runs: SQLite's
    // locks last one transaction only, and two copies saving in turn would
    // each overwrite the other's progress.
    ownerFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Counts as owning the store.
    if (ownerFd_ < 0) return true;  // a folder that takes no file: saves will say why
    // Does not wait: a lock held elsewhere fails at once. The kernel drops the lock when the
    // descriptor closes, so a crashed game leaves the file behind but not the lock.
    if (::flock(ownerFd_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(ownerFd_);
    ownerFd_ = -1;
    return false;
}

bool Prefs::StartAfresh(const std::string& reason) {
    SetAside(reason);
    if (setAside_.empty()) {
        // The file could not be moved: leave it alone and keep the values in memory.
        CloseDb(db_);
        Trouble("", "Progress is not being saved: the save file cannot be written or moved aside");
        return false;
    }
    if (!OpenFile()) {
        Log::Error("the preferences store " + path_ + " cannot be used; settings will not be kept");
        CloseDb(db_);
        Trouble("", "Progress is not being saved: a new save file cannot be made");
        return false;
    }
    sqlite3_busy_timeout(db_, 0);
    // The new table has no rows to clear, and every value in memory is missing from it, so all
    // keys become pending.
    clearAll_ = false;
    for (const auto& [key, value] : values_) dirty_.insert(key);
    // If this save fails, SaveFailed may call StartAfresh once more; savingAfresh_ stops it from
    // going further.
    if (!values_.empty() && !Save()) return false;
    return true;
}

// Returns an empty text for a healthy store and otherwise the reason. Only the first row is read,
// which is "ok" or the first problem found.
std::string Prefs::QuickCheck(int& code) {
    Statement st(db_, "PRAGMA quick_check");
    if (!st.s) {
        code = sqlite3_extended_errcode(db_);
        return sqlite3_errmsg(db_);
    }
    std::string first;
    int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) code = sqlite3_extended_errcode(db_);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.s, 0);
        first = t ? reinterpret_cast<const char*>(t) : "";
        if (first == "ok") return "";
        if (first.size() > 120) first = first.substr(0, 117) + "...";
        return "the integrity check found: " + first;
    }
    return rc == SQLITE_DONE ? "the integrity check gave no answer" : sqlite3_errmsg(db_);
}

// On failure db_ may stay set, so that Open can still ask it for the error. Creating the table
// also makes SQLite read the file, so one that is not a database fails here.
bool Prefs::OpenFile() {
    CloseDb(db_);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // This longer wait serves opening; Open and StartAfresh set it back to 0 afterwards.
    sqlite3_busy_timeout(db_, openWaitMs_);
    return sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Prefs::Load(int& code) {
    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.s) {
        code = sqlite3_extended_errcode(db_);
        return false;
    }
    int rc;
    int skipped = 0;
    // Rows read before an error stay in values_, which is how a damaged store gives up what it
    // still has.
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        // The schema forbids a null key, but IF NOT EXISTS accepts a table that was already there
        // with other rules.
        if (!k || sqlite3_column_type(st.s, 1) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        // The byte count is passed along so that a zero byte inside a key does not end it early.
        std::string key(reinterpret_cast<const char*>(k),
                        static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)));
        // The value as it is stored, whatever kind the row claims: the getters
        // convert where nothing is lost.
        switch (sqlite3_column_type(st.s, 1)) {
            case SQLITE_INTEGER:
                values_[key] = static_cast<std::int64_t>(sqlite3_column_int64(st.s, 1));
                break;
            case SQLITE_FLOAT:
                values_[key] = sqlite3_column_double(st.s, 1);
                break;
            // Text and blobs both land here and are kept byte for byte; null was skipped above.
            default: {
                const unsigned char* t = sqlite3_column_text(st.s, 1);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(st.s, 1)));
            }
        }
    }
    if (skipped > 0)
        Log::Warning("the preferences store " + path_ + " has " + std::to_string(skipped) +
                     " entries without a key or a value; they are skipped");
    if (rc != SQLITE_DONE) code = sqlite3_extended_errcode(db_);
    return rc == SQLITE_DONE;
}

void Prefs::SetAside(const std::string& reason) {
    // A store that refused a save reads fine: it is not "damaged".
    const std::string what = savingAfresh_ ? " does not take saves (" : " is damaged (";
    namespace fs = std::filesystem;
    // The connection has to be closed before the rename, or it would go on using the moved file.
    CloseDb(db_);
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string target = path_ + ".unreadable-" + std::to_string(stamp);
    // Two moves within one second would share a name, so a counter is added: "-1", then "-2",
    // until the name is free.
    for (int i = 1; fs::exists(target); ++i)
        target = path_ + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Warning("the preferences store " + path_ + what + reason +
                     ") and could not be moved aside: " + ec.message());
        return;
    }
    // SQLite finds these files by the store's name. Left behind, an old journal could be applied
    // to the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ec);
    setAside_ = target;
    Log::Warning("the preferences store " + path_ + what + reason + "); it was moved to " + target +
                 " and a fresh store keeps the " + std::to_string(values_.size()) +
                 " values that could be read");
}

void Prefs::Close() {
    CloseDb(db_);
    if (ownerFd_ >= 0) ::close(ownerFd_);
    ownerFd_ = -1;
}

// Also false for a copy that only reads, although its values are loaded.
bool Prefs::isOpen() const {
    return db_ != nullptr;
}

bool Prefs::Save(int waitMs) {
    if (!db_ || readOnly_) return false;
    // With nothing pending the file is not touched.
    if (dirty_.empty() && !clearAll_) return true;
    sqlite3_busy_timeout(db_, waitMs);
    const std::optional<Failure> failure = Write();
    // Only this write may wait; later calls fail at once on a lock again.
    if (db_) sqlite3_busy_timeout(db_, 0);
    if (failure) return SaveFailed(*failure);
    dirty_.clear();
    clearAll_ = false;
    // The first save to succeed after a failure takes the player's notice down.
    if (!trouble_.empty()) {
        Log::Message("the preferences store " + path_ + " takes saves again");
        trouble_.clear();
        notice_.clear();
    }
    return true;
}

std::optional<Prefs::Failure> Prefs::Write() {
    auto failed = [this] {
        // The code and message are read before ROLLBACK, which would replace them with its own
        // result.
        Failure f{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return f;
    };
    // IMMEDIATE asks for the write lock now, so another writer is met before any row has changed.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    // The clearing goes first, so that values set since then are written into the emptied table
    // and survive.
    if (clearAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)");
    if (!put.s) return failed();
    Statement del(db_, "DELETE FROM prefs WHERE key = ?");
    if (!del.s) return failed();
    for (const auto& key : dirty_) {
        auto it = values_.find(key);
        // A pending key with no value in memory was removed, so its row goes too.
        if (it == values_.end()) {
            sqlite3_reset(del.s);
            sqlite3_bind_text(del.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(del.s) != SQLITE_DONE) return failed();
            continue;
        }
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(put.s);
        sqlite3_bind_text(put.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const Value& v = it->second;
        if (auto* i = std::get_if<std::int64_t>(&v)) {
            sqlite3_bind_int(put.s, 2, 0);
            sqlite3_bind_int64(put.s, 3, *i);
        } else if (auto* f = std::get_if<double>(&v)) {
            sqlite3_bind_int(put.s, 2, 1);
            sqlite3_bind_double(put.s, 3, *f);
        } else {
            sqlite3_bind_int(put.s, 2, 2);
            const std::string& text = std::get<std::string>(v);
            sqlite3_bind_text(put.s, 3, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(put.s) != SQLITE_DONE) return failed();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return std::nullopt;
}

void Prefs::Trouble(const std::string& logLine, const std::string& playerLine) {
    notice_ = playerLine;
    // A save that keeps failing for the same reason is logged once, however often it is tried. The
    // notice is still renewed each time.
    if (trouble_ == playerLine) return;
    trouble_ = playerLine;
    if (!logLine.empty()) Log::Warning(logLine);
}

// Returns true only when a fresh store took over and holds the values.
bool Prefs::SaveFailed(const Failure& failure) {
    const int code = failure.code & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        Trouble("the preferences store " + path_ + " is locked by another program (" + failure.why +
                    "); progress is kept and saved when it is free",
                "Another program holds the saved progress: it will be saved when that ends");
        return false;
    }
    // These pass by themselves (space is freed, the folder made writable):
    // the changes stay pending and every save tries again.
    std::string passing;
    // The read-only directory case needs the full code, since its primary code also covers a
    // read-only file, which does not pass by itself.
    if (code == SQLITE_FULL)
        passing = "the disk is full";
    else if (code == SQLITE_CANTOPEN || failure.code == SQLITE_READONLY_DIRECTORY)
        passing = "the folder cannot be written";
    else if (code == SQLITE_IOERR || code == SQLITE_NOMEM || code == SQLITE_PROTOCOL)
        passing = "the disk reports an error";
    // The rest will not (damage, a read-only file, a table that is not ours):
    // everything in memory goes to a fresh store instead.
    if (passing.empty() && !savingAfresh_) {
        // StartAfresh saves, and a failure there comes back here; the flag keeps that second visit
        // from starting yet another store.
        savingAfresh_ = true;
        const bool saved = StartAfresh("a save failed: " + failure.why) && isOpen();
        savingAfresh_ = false;
        if (saved) return true;
        // A notice already set, such as the one from StartAfresh, is more exact than the general
        // one below.
        if (!notice_.empty()) return false;
    }
    if (passing.empty()) passing = failure.why;
    Trouble("cannot save preferences to " + path_ + ": " + failure.why +
                "; progress is kept and saved as soon as it can be",
            "Progress is not being saved: " + passing);
    return false;
}

}  // namespace engine
