#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Prefs.h"

// The browser's store: the whole set of values as one JSON text under one key
// of the page's local storage ([key, kind, value] rows, kind 0 integer, 1 float,
// 2 text, as in the desktop's table). One setItem replaces the text at once, so
// a write is whole or not at all. Storage that is blocked or full (a private
// window) leaves the game playing from memory, with a one-line notice.

namespace {

// The formatter does not know JavaScript inside EM_JS.
// clang-format off
// Null when the storage cannot be read at all; "" when the key is absent.
EM_JS(char*, match3_storage_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) text = "";
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// 1 when stored, 0 when the storage refused (blocked, or over its quota).
EM_JS(int, match3_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, match3_storage_notice, (const char* text), {
    if (Module["onStorageProblem"]) Module["onStorageProblem"](UTF8ToString(text));
});
// clang-format on

void Notice(const std::string& text) {
    static bool said = false;
    engine::Log::Warning(text);
    if (said) return;
    said = true;
    match3_storage_notice(text.c_str());
}

}  // namespace

namespace engine {

Prefs::~Prefs() {
    Close();
}

bool Prefs::isOpen() const {
    return browserStorage_;
}

bool Prefs::Open(const std::string& filePath) {
    Close();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    setAside_.clear();
    path_ = filePath;
    if (!OpenFile()) {
        Notice("This browser does not let the page keep data: progress will not be kept");
        return false;
    }
    if (!Load()) {
        values_.clear();
        // Not a store this game wrote: keep it under another key, never overwrite it.
        SetAside("not a preferences text");
    }
    return true;
}

bool Prefs::OpenFile() {
    char* text = match3_storage_read(path_.c_str());
    if (!text) return false;
    std::free(text);
    browserStorage_ = true;
    return true;
}

bool Prefs::Load() {
    char* raw = match3_storage_read(path_.c_str());
    if (!raw) return false;
    std::string text(raw);
    std::free(raw);
    if (text.empty()) return true;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("prefs") || !doc["prefs"].is_array()) return false;
    std::map<std::string, Value> read;
    for (const nlohmann::json& row : doc["prefs"]) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() ||
            !row[1].is_number_integer())
            return false;
        const std::string key = row[0].get<std::string>();
        const int kind = row[1].get<int>();
        const nlohmann::json& v = row[2];
        if (kind == 0 && v.is_number_integer())
            read[key] = v.get<std::int64_t>();
        else if (kind == 1 && v.is_number())
            read[key] = v.get<double>();
        else if (kind == 2 && v.is_string())
            read[key] = v.get<std::string>();
        else
            return false;
    }
    values_ = std::move(read);
    return true;
}

void Prefs::SetAside(const std::string& reason) {
    char* raw = match3_storage_read(path_.c_str());
    std::string text = raw ? raw : "";
    std::free(raw);
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string target = path_ + ".unreadable-" + std::to_string(stamp);
    if (!match3_storage_write(target.c_str(), text.c_str())) {
        Log::Warning("the preferences store " + path_ + " is unreadable (" + reason +
                     ") and could not be set aside; progress will not be kept");
        browserStorage_ = false;
        return;
    }
    setAside_ = target;
    Log::Warning("the preferences store " + path_ + " is unreadable (" + reason +
                 "); it was kept as " + target + " and the game starts from defaults");
}

void Prefs::Close() {
    browserStorage_ = false;
}

bool Prefs::Save() {
    if (!browserStorage_) return false;
    if (dirty_.empty() && !clearAll_) return true;
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<std::int64_t>(&v))
            rows.push_back({key, 0, *i});
        else if (auto* f = std::get_if<double>(&v))
            rows.push_back({key, 1, *f});
        else
            rows.push_back({key, 2, std::get<std::string>(v)});
    }
    nlohmann::json doc = {{"prefs", rows}};
    if (!match3_storage_write(
            path_.c_str(),
            doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str())) {
        Notice("The browser's storage is full or blocked: progress will not be kept");
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
