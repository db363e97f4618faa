#pragma once
// The analytics sink: custom events ("FactoryUnlock", "production",
// "PrestigeUp", ...) with small integer payloads. Each event is appended as one
// JSON line to "analytics.jsonl" in the data folder the app names with SetPath,
// and kept in memory (bounded) so tests can read what was reported.
//
//   engine::Analytics::Report("production", {factoryId, floorId});
//
// Line form: {"event":"production","params":[1,2],"time":1767225600}
// (time: UTC seconds from the Clock). Without SetPath nothing is written to disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string name;
    std::vector<int64_t> params;
    int64_t time = 0;
};

class Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // The folder the events file lives in; an empty path stops writing to disk.
    static void SetPath(const std::filesystem::path& dataDir);
    static const std::filesystem::path& FilePath();

    // Records one event. A file that cannot be opened is logged once and the
    // event is still kept in memory: analytics never stops the game.
    static void Report(std::string_view name, std::vector<int64_t> params);

    // Events kept since the last Clear (oldest dropped first past a few thousand).
    static const std::vector<AnalyticsEvent>& Captured();
    static int Count(std::string_view name);
    static void Clear();

    // One event as its JSON line (without the line feed).
    static std::string ToLine(const AnalyticsEvent& event);
};

}  // namespace engine
