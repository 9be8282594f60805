#pragma once
// The persistent key-value store of integers, floats and strings (the player's
// progress and settings), kept in an SQLite file in the data folder (in the
// browser: in the page's local storage, PrefsBrowser.cpp).
//
// Writes go to memory; Save() stores every change since the last save in one
// transaction, so a crash leaves either all the old values or all the new ones.
// A file that is not a readable database is moved aside with a warning and the
// store starts empty; nothing is overwritten silently.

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

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string setAside_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
    bool browserStorage_ = false;  // the page's storage answered (browser build)
};

}  // namespace engine
