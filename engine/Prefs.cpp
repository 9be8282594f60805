/*
 * Keeps the values in memory in step with an SQLite file. Open goes through OpenFile, QuickCheck
 * and Load and hands any damage to StartAfresh, which moves the file away and writes what memory
 * holds to a new one; SaveFailed takes the same way when a save meets a damaged file. Changes wait
 * as keys in dirty_, or as clearAll_ for a full wipe, until Save turns them into rows. While db_
 * is null nothing is stored and Save returns false.
 */
#include "engine/Prefs.h"

#include <sqlite3.h>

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

// Owns one prepared statement for the length of a block. If the SQL cannot be prepared, s stays
// null, which the users test for, and finalizing null does nothing. It must go out of scope before
// db_ is closed, because sqlite3_close refuses while a statement is open.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

Prefs::~Prefs() {
    Close();
}

// Starts from nothing: the values and unsaved changes of an earlier file are dropped, not written.
bool Prefs::Open(const std::string& filePath) {
    Close();
    values_.clear();
    dirty_.clear();
    warned_.clear();
    clearAll_ = false;
    setAside_.clear();
    path_ = filePath;
    std::string damage;
    if (!OpenFile()) {
        damage = db_ ? sqlite3_errmsg(db_) : "cannot open";
    } else if (damage = QuickCheck(); damage.empty() && !Load()) {
        damage = sqlite3_errmsg(db_);
    } else if (!damage.empty()) {
        // What still reads is kept: a damaged page loses only its own rows.
        Load();
    }
    if (damage.empty()) return true;
    return StartAfresh(damage);
}

// Expects values_ to hold already whatever could be read, since the new file is filled from there.
bool Prefs::StartAfresh(const std::string& reason) {
    SetAside(reason);
    if (setAside_.empty()) {
        // The file could not be moved: leave it alone and keep the values in memory.
        Close();
        return false;
    }
    if (!OpenFile()) {
        Log::Error("the preferences store " + path_ + " cannot be used; settings will not be kept");
        Close();
        return false;
    }
    // The new table is empty, so there is nothing to wipe, but every value must be written, not
    // just the changed ones.
    clearAll_ = false;
    for (const auto& [key, value] : values_) dirty_.insert(key);
    if (!values_.empty() && !Save()) return false;
    return true;
}

std::string Prefs::QuickCheck() {
    Statement st(db_, "PRAGMA quick_check");
    if (!st.s) return sqlite3_errmsg(db_);
    std::string first;
    int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.s, 0);
        first = t ? reinterpret_cast<const char*>(t) : "";
        if (first == "ok") return "";
        // A long message is cut to 120 characters: 117 of its own and three dots.
        if (first.size() > 120) first = first.substr(0, 117) + "...";
        return "the integrity check found: " + first;
    }
    return rc == SQLITE_DONE ? "the integrity check gave no answer" : sqlite3_errmsg(db_);
}

bool Prefs::OpenFile() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // Even a failed open usually leaves a handle. It is kept so that Open can ask it for the error
    // text; SetAside closes it afterwards.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    // Opening does not read the file yet, so one that is not a database is found out only by the
    // statements that follow.
    return sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Puts rows into values_ as they come, so after a failure halfway the rows before it are still
// there for StartAfresh.
bool Prefs::Load() {
    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.s) return false;
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        if (!k || sqlite3_column_type(st.s, 1) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        // The length comes from SQLite, so a key with a zero byte inside is kept whole.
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
    // The loop also ends on an error; only SQLITE_DONE means the whole table was read.
    return rc == SQLITE_DONE;
}

void Prefs::SetAside(const std::string& reason) {
    namespace fs = std::filesystem;
    // Closed before the move, as some systems will not rename an open file.
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string target = path_ + ".unreadable-" + std::to_string(stamp);
    // Two moves within the same second would get the same name, so a number is added until the
    // name is free: "-1", then "-2".
    for (int i = 1; fs::exists(target); ++i)
        target = path_ + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Warning("the preferences store " + path_ + " is damaged (" + reason +
                     ") and could not be moved aside: " + ec.message());
        return;
    }
    // SQLite finds these files by the name of the database. Left behind, an old journal could be
    // applied to the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ec);
    setAside_ = target;
    Log::Warning("the preferences store " + path_ + " is damaged (" + reason +
                 "); it was moved to " + target + " and a fresh store keeps the " +
                 std::to_string(values_.size()) + " values that could be read");
}

// Does not save: changes since the last Save stay in memory only, where the getters still see
// them.
void Prefs::Close() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool Prefs::isOpen() const {
    return db_ != nullptr;
}

bool Prefs::Save() {
    if (!db_) return false;
    // After DeleteAll dirty_ can be empty while the rows still have to go, hence the second test.
    if (dirty_.empty() && !clearAll_) return true;
    // Takes the write lock at once, so a store locked by another connection fails here, after the
    // busy timeout, before any row is changed.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return SaveFailed();
    bool ok = true;
    // The wipe comes before the inserts, so keys set after DeleteAll survive it.
    if (clearAll_)
        ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        // The inner block finalizes both statements before the commit and before SaveFailed, which
        // may have to close the file.
        Statement put(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)");
        Statement del(db_, "DELETE FROM prefs WHERE key = ?");
        ok = ok && put.s && del.s;
        for (const auto& key : dirty_) {
            if (!ok) break;
            auto it = values_.find(key);
            // A changed key without a value was deleted. Removing a row that is not there also
            // ends in SQLITE_DONE, so a key never stored is no error.
            if (it == values_.end()) {
                sqlite3_reset(del.s);
                sqlite3_bind_text(del.s, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_TRANSIENT);
                ok = sqlite3_step(del.s) == SQLITE_DONE;
                continue;
            }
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
            ok = sqlite3_step(put.s) == SQLITE_DONE;
        }
    }
    // The pending changes are forgotten only after the commit succeeds; until then a later Save
    // can write them again.
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    return SaveFailed();
}

bool Prefs::SaveFailed() {
    // Code and message are read before the ROLLBACK, which would replace them. The mask reduces an
    // extended code to its primary one: 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int code = sqlite3_extended_errcode(db_) & 0xff;
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A damaged file would refuse every save from now on: everything in memory
    // goes to a fresh store instead. Other failures (a full disk) may pass, so
    // the changes stay pending for the next save.
    if ((code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && !savingAfresh_) {
        // StartAfresh calls Save, which can fail and come back here; the flag stops it from moving
        // one file after another.
        savingAfresh_ = true;
        const bool saved = StartAfresh("a save failed: " + why) && isOpen();
        savingAfresh_ = false;
        if (saved) return true;
    }
    Log::Error("cannot save preferences: " + why);
    return false;
}

}  // namespace engine
