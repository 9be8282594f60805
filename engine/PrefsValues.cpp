#include "engine/Prefs.h"

#include <string>

// The values in memory, the same whichever storage keeps them (Prefs.cpp for
// an SQLite file, PrefsBrowser.cpp for a web page's storage).

namespace engine {

Prefs& Prefs::Shared() {
    static Prefs p;
    return p;
}

void Prefs::SetInt(const std::string& key, int value) {
    values_[key] = static_cast<std::int64_t>(value);
    dirty_.insert(key);
}
void Prefs::SetFloat(const std::string& key, float value) {
    values_[key] = static_cast<double>(value);
    dirty_.insert(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<int>(*i);
    return defaultValue;
}
float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<double>(&it->second)) return static_cast<float>(*f);
    return defaultValue;
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}
bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

void Prefs::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

}  // namespace engine
