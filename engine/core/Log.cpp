/*
 * Stores log lines in one process-wide list and prints those at or above a threshold level. The
 * three level calls feed Write, which trims, appends and prints under one mutex, so lines from
 * several threads are stored and printed in the same order. Contains, Count and Clear take that
 * mutex too; it is not recursive, so code holding it must not call them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
constexpr size_t kMaxEntries = 4096;
// Work started on another thread (the renderer's preparation) logs too.
std::mutex& Guard() {
    static std::mutex m;
    return m;
}
std::vector<LogEntry>& Store() {
    static std::vector<LogEntry> entries;
    return entries;
}
LogLevel& EchoLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    const std::lock_guard<std::mutex> lock(Guard());
    auto& entries = Store();
    // Half the list goes at once, so the shift is paid once per 2048 writes: at 4096 entries the
    // oldest 2048 are dropped and this message becomes number 2049.
    if (entries.size() >= kMaxEntries) entries.erase(entries.begin(), entries.begin() + kMaxEntries / 2);
    entries.push_back({level, std::string(text)});
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    if (level >= EchoLevel()) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

const std::vector<LogEntry>& Log::Entries() {
    return Store();
}
void Log::Clear() {
    const std::lock_guard<std::mutex> lock(Guard());
    Store().clear();
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
    const std::lock_guard<std::mutex> lock(Guard());
    for (const auto& e : Store())
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level) {
    const std::lock_guard<std::mutex> lock(Guard());
    int n = 0;
    for (const auto& e : Store()) n += e.level == level;
    return n;
}

void Log::SetEchoLevel(LogLevel level) {
    EchoLevel() = level;
}

}  // namespace engine
