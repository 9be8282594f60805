#pragma once
// The persistent key-value store of integers, floats and strings (the player's
// progress and settings), kept in an SQLite file in the data folder (in the
// browser: in the page's local storage, PrefsBrowser.cpp).
//
// Writes go to memory; Save() stores every change since the last save in one
// transaction, so a crash leaves either all the old values or all the new ones.
// A file that is not a readable database, fails its integrity check on opening,
// or refuses saves for a reason that will not pass (damage, a read-only file, a
// table that is not ours) is moved aside with a warning, and a fresh store
// takes every value that could be read plus those set since: progress is never
// lost silently. A store another program holds is waited for, never set aside:
// a save that finds it locked keeps its changes for the next save, as does one
// that fails for a reason that may pass (a full disk, a folder that cannot be
// written); notice() then says in one line why progress is not being kept.
// One copy of the game owns a store at a time: a second one reads it and
// never writes it. Values are read leniently: a number stored as text ("4") or
// a whole number stored as 4.0 reads as 4; a value that cannot be read as the
// kind asked for gives the default, with one warning per key.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class Prefs {
  public:
    using Value = std::variant<std::int64_t, double, std::string>;

    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store the game uses. Until Open succeeds it keeps values in memory only.
    static Prefs& Shared();

    // Opens (or creates) the store file. Returns false when it cannot be used at
    // all; the store then keeps working in memory.
    bool Open(const std::string& filePath);
    void Close();
    bool isOpen() const;
    const std::string& path() const { return path_; }
    // The name the last unreadable file was moved to, or empty.
    const std::string& setAsidePath() const { return setAside_; }

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every change since the last save, in one transaction. A store
    // another program holds is waited for at most `waitMs` (none in the frame
    // loop); whatever is not written stays pending for the next save.
    bool Save(int waitMs = 0);
    // Changes not yet written.
    bool pending() const { return clearAll_ || !dirty_.empty(); }
    // What the player is told while progress is not being kept; empty when it is.
    const std::string& notice() const { return notice_; }
    // How long Open waits for a store another program holds.
    void SetOpenWait(int ms) { openWaitMs_ = ms; }

    // Every value in memory, by key (for a copy of the whole store).
    const std::map<std::string, Value>& values() const { return values_; }

  private:
    bool OpenFile();
    // On failure `code` is SQLite's extended code of what went wrong (in the
    // browser: the number of entries skipped).
    bool Load(int& code);
    void SetAside(const std::string& reason);
    // Empty when the file passes SQLite's quick check, else what is wrong.
    std::string QuickCheck(int& code);
    // Sets the file aside and writes everything in memory to a fresh one.
    bool StartAfresh(const std::string& reason);
    // Why a save failed, with SQLite's extended code.
    struct Failure {
        int code = 0;
        std::string why;
    };
    std::optional<Failure> Write();
    bool SaveFailed(const Failure& failure);
    // Says once, until the problem changes or passes, that progress is not being kept.
    void Trouble(const std::string& logLine, const std::string& playerLine);
    // A store in another's hands at opening: read what can be read, never write.
    bool Standby(const std::string& logLine, const std::string& playerLine);
    // Whether this copy of the game is the only one with the store open.
    bool TakeOwnership();
    // Says once per key that its value cannot be read as asked.
    void Unreadable(const std::string& key, const char* kind) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string setAside_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
    bool savingAfresh_ = false;
    bool readOnly_ = false;  // another copy owns the store, or it could not be read
    int ownerFd_ = -1;
    int openWaitMs_ = 2000;
    std::string notice_;
    std::string trouble_;  // the problem last reported, so that it is said once
    mutable std::set<std::string> warned_;
    bool browserStorage_ = false;  // the page's storage answered (browser build)
    bool saveFailed_ = false;      // the page's storage refused the last save
};

}  // namespace engine
