/*
 * Setters and deletions change the map in memory and leave a mark, the key in dirty_ or the flag
 * clearAll_, which tells a later Save that there is something to write. Getters leave the stored
 * value as it is and convert it on the way out, falling back to the default or the nearest value
 * and reporting that through Unreadable. The warned_ set links the two sides: a key that has
 * warned stays quiet until it is next set or deleted.
 */
#include "engine/Prefs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Log.h"

// The values in memory, the same whichever storage keeps them (Prefs.cpp for
// an SQLite file, PrefsBrowser.cpp for a web page's storage).

namespace engine {

Prefs& Prefs::Shared() {
    static Prefs p;
    return p;
}

void Prefs::SetInt(const std::string& key, int value) {
    warned_.erase(key);
    values_[key] = static_cast<std::int64_t>(value);
    dirty_.insert(key);
}
void Prefs::SetFloat(const std::string& key, float value) {
    warned_.erase(key);
    values_[key] = static_cast<double>(value);
    dirty_.insert(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    warned_.erase(key);
    values_[key] = value;
    dirty_.insert(key);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number written as text, whole or not; none for anything else.
std::optional<std::variant<std::int64_t, double>> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::int64_t i = 0;
    // The whole text must be used up: "4.0" stops at the point, and a number past 64 bits gives an
    // error, so both go on to strtod and come back as a double.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec == std::errc{} && end == text.data() + text.size()) return i;
    // strtod needs a terminated text and takes no "inf"/"nan" from us.
    std::string copy(text);
    // This also keeps out hexadecimal, which strtod would accept: "0x10" is no number rather than
    // 16.
    if (copy.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* stop = nullptr;
    double d = std::strtod(copy.c_str(), &stop);
    // Text such as "1.5-2" stops early and is refused, while "1e999" passes as infinity, so
    // callers must check for a finite value.
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
    return d;
}

}  // namespace

void Prefs::Unreadable(const std::string& key, const char* reason) const {
    // The getters share this set, so a key that warned in GetInt is silent in GetFloat too.
    if (!warned_.insert(key).second) return;
    Log::Warning("the preferences store's value of \"" + key + "\" " + reason);
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    std::variant<std::int64_t, double> number;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) {
        number = *i;
    } else if (auto* f = std::get_if<double>(&it->second)) {
        number = *f;
    } else if (auto parsed = ParseNumber(std::get<std::string>(it->second))) {
        number = *parsed;
    } else {
        Unreadable(key, "is not a number; the default is used");
        return defaultValue;
    }
    if (auto* i = std::get_if<std::int64_t>(&number)) {
        if (*i >= INT_MIN && *i <= INT_MAX) return static_cast<int>(*i);
        Unreadable(key, "is too large for a whole number; the nearest one is used");
        return *i < 0 ? INT_MIN : INT_MAX;
    }
    const double d = std::get<double>(number);
    // This must come before the clamp, which lets NaN through, and converting NaN to int is
    // undefined.
    if (!std::isfinite(d)) {
        Unreadable(key, "is not a finite number; the default is used");
        return defaultValue;
    }
    // Clamping while still a double keeps the final cast in range. 3e9 gives INT_MAX and the first
    // warning, 2.5 rounds away from zero to 3 with the second, and 4.0 gives 4 silently.
    const double clamped = std::clamp(std::round(d), double(INT_MIN), double(INT_MAX));
    if (clamped != std::round(d))
        Unreadable(key, "is too large for a whole number; the nearest one is used");
    else if (clamped != d)
        Unreadable(key, "is not a whole number; the nearest one is used");
    return static_cast<int>(clamped);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    double d = 0;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) {
        d = static_cast<double>(*i);
    } else if (auto* f = std::get_if<double>(&it->second)) {
        d = *f;
    } else if (auto parsed = ParseNumber(std::get<std::string>(it->second))) {
        d = std::visit([](auto v) { return static_cast<double>(v); }, *parsed);
    } else {
        Unreadable(key, "is not a number; the default is used");
        return defaultValue;
    }
    // Unlike GetInt, a value out of range such as 1e39 gives the default, not the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Unreadable(key, "is not a number a float can hold; the default is used");
        return defaultValue;
    }
    return static_cast<float>(d);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    // A number stored where a text was written reads as its digits: nothing is lost.
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return std::to_string(*i);
    char buf[32];
    // Seventeen significant digits identify a double exactly, so a float set as 0.1 reads as
    // "0.10000000149011612".
    std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(it->second));
    return buf;
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    warned_.erase(key);
    values_.erase(key);
    // The key is marked even though it has left the map, otherwise Save would see nothing to do.
    dirty_.insert(key);
}

void Prefs::DeleteAll() {
    warned_.clear();
    values_.clear();
    // The flag covers the keys dropped here; those set afterwards are marked anew.
    dirty_.clear();
    clearAll_ = true;
}

}  // namespace engine
