#pragma once
// The persistent key-value store of integers, floats and strings (the player's
// progress and settings), kept in an SQLite file in the data folder (in the
// browser: in the page's local storage, PrefsBrowser.cpp).
//
// Writes go to memory; Save() stores every change since the last save in one
// transaction, so a crash leaves either all the old values or all the new ones.
// A file that is not a readable database, fails its integrity check on opening,
// or refuses a save as damaged is moved aside with a warning, and a fresh store
// takes every value that could be read plus those set since: progress is never
// lost silently. Values are read leniently: a number stored as text ("4") or a
// whole number stored as 4.0 reads as 4; a value that cannot be read as the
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

    // Writes every change since the last save, in one transaction.
    bool Save();

  private:
    using Value = std::variant<std::int64_t, double, std::string>;
    bool OpenFile();
    bool Load();
    void SetAside(const std::string& reason);
    // Empty when the file passes SQLite's quick check, else what is wrong.
    std::string QuickCheck();
    // Sets the file aside and writes everything in memory to a fresh one.
    bool StartAfresh(const std::string& reason);
    bool SaveFailed();
    // Says once per key that its value cannot be read as asked.
    void Unreadable(const std::string& key, const char* kind) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string setAside_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
    bool savingAfresh_ = false;
    mutable std::set<std::string> warned_;
    bool browserStorage_ = false;  // the page's storage answered (browser build)
};

}  // namespace engine
