#pragma once
// The game's log: three levels, written to standard error, with subscribers that
// receive every line (the debug panel mirrors it).

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string stackTrace;
};

class Log {
  public:
    using Subscriber = std::function<void(const LogEntry&)>;
    static void Message(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for Unsubscribe.
    static int Subscribe(Subscriber s);
    static void Unsubscribe(int id);

    // Standard error echo; tests may turn it off to keep their output readable.
    static void SetEcho(bool on);
    // The lowest level echoed (subscribers still receive every line): the
    // game keeps messages off the terminal unless asked to be verbose.
    static void SetEchoLevel(LogLevel lowest);
};

}  // namespace engine
