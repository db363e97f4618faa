#pragma once
// The one log of the game: three levels, written to stderr and kept in memory
// so tests can read what was reported.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Entries kept since the last Clear (bounded, oldest dropped first).
    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // True if any kept entry of `level` contains `fragment`.
    static bool Contains(LogLevel level, std::string_view fragment);
    static int Count(LogLevel level);

    // Lowest level echoed to stderr (Info by default; tests raise it to keep output short).
    static void SetEchoLevel(LogLevel level);
};

}  // namespace engine
