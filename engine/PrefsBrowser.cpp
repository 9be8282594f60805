#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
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

// The page shows the latest problem in one line; an empty text takes it away.
void Notice(const std::string& text) {
    static std::string shown;
    if (text == shown) return;
    shown = text;
    if (!text.empty()) engine::Log::Warning(text);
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
    int skipped = 0;
    if (!Load(skipped)) {
        values_.clear();
        // Not a store this game wrote: keep it under another key, never overwrite it.
        SetAside("not a preferences text");
        Notice(browserStorage_ ? "The saved progress could not be read: it was kept aside and the "
                                 "game starts afresh"
                               : "The saved progress could not be read nor kept aside: progress "
                                 "will not be kept");
    } else if (skipped > 0) {
        // The rest is used; the text as it was stays under another key.
        SetAside(std::to_string(skipped) + " entries cannot be read");
        Notice(browserStorage_ ? "Some saved progress could not be read: it was kept aside"
                               : "Some saved progress could not be read nor kept aside: progress "
                                 "will not be kept");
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

// On success `skipped` counts the entries that could not be read (each is
// left out, the rest kept); false when the text is not a store at all.
bool Prefs::Load(int& skipped) {
    skipped = 0;
    char* raw = match3_storage_read(path_.c_str());
    if (!raw) return false;
    std::string text(raw);
    std::free(raw);
    if (text.empty()) return true;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("prefs") || !doc["prefs"].is_array()) return false;
    std::map<std::string, Value> read;
    std::string firstBad;
    for (const nlohmann::json& row : doc["prefs"]) {
        // As on the desktop the value is kept as it is stored, whatever kind
        // the row claims: the getters convert where nothing is lost.
        const nlohmann::json* v = row.is_array() && row.size() == 3 ? &row[2] : nullptr;
        if (!v || !row[0].is_string() || !(v->is_number() || v->is_string())) {
            if (skipped++ == 0) firstBad = json::Preview(row);
            continue;
        }
        const std::string key = row[0].get<std::string>();
        const bool integerKind = row[1].is_number() && row[1] == 0;
        if (v->is_number_unsigned()) {
            // Past the signed range (JavaScript writes 2^63 - 1 as 9223372036854776000):
            // the nearest whole number, never a wrapped negative one.
            const std::uint64_t u = v->get<std::uint64_t>();
            constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
            if (u <= static_cast<std::uint64_t>(kMax))
                read[key] = static_cast<std::int64_t>(u);
            else if (integerKind)
                read[key] = kMax;
            else
                read[key] = static_cast<double>(u);
        } else if (v->is_number_integer()) {
            read[key] = v->get<std::int64_t>();
        } else if (v->is_number()) {
            read[key] = v->get<double>();
        } else {
            read[key] = v->get<std::string>();
        }
    }
    if (skipped > 0)
        Log::Warning("the preferences store " + path_ + " has " + std::to_string(skipped) +
                     " entries that cannot be read (the first is " + firstBad +
                     "); they are skipped");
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
                 "); it was kept as " + target + " and the game starts from the " +
                 std::to_string(values_.size()) + " values that could be read");
}

void Prefs::Close() {
    browserStorage_ = false;
}

bool Prefs::Save(int /*waitMs*/) {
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
        Notice("The browser's storage is full or blocked: progress is not being saved");
        saveFailed_ = true;
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    if (saveFailed_) Notice("");
    saveFailed_ = false;
    return true;
}

}  // namespace engine
