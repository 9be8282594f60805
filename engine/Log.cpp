/*
 * Sends each log line to standard error and to the subscribers. The level methods funnel into
 * Write, which uses one shared registry for the echo settings, the subscriber list and the nesting
 * depth. The echo settings do not affect delivery to subscribers.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Registry {
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Message;
    int depth = 0;  // a subscriber that logs must not recurse for ever
};
// Built on first use, so logging works even during static initialisation elsewhere.
Registry& registry() {
    static Registry r;
    return r;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void Log::Message(const std::string& text) {
    Write(LogLevel::Message, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    Registry& r = registry();
    if (r.echo && level >= r.echoLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    // Lines logged from within subscribers are delivered down to three nested levels; deeper ones
    // are only echoed.
    if (r.depth > 2) return;
    ++r.depth;
    LogEntry entry{level, text, {}};
    // Copy: a subscriber may unsubscribe while we deliver.
    auto subs = r.subscribers;
    // Because of the copy, a subscriber removed during delivery can still receive this entry.
    for (auto& [id, s] : subs) s(entry);
    --r.depth;
}

int Log::Subscribe(Subscriber s) {
    Registry& r = registry();
    // Ids start at 1 and are not reused after Unsubscribe.
    int id = r.nextId++;
    r.subscribers.emplace_back(id, std::move(s));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& subs = registry().subscribers;
    std::erase_if(subs, [id](const auto& p) { return p.first == id; });
}

void Log::SetEcho(bool on) {
    registry().echo = on;
}

void Log::SetEchoLevel(LogLevel lowest) {
    registry().echoLevel = lowest;
}

}  // namespace engine
