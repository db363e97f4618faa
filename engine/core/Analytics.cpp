/*
 * Stamps each event with the Clock's time, appends it to the file if a path is set, and then keeps
 * it in memory for Captured and Count. All calls share one process-wide state. SetPath has to come
 * before the first Report that should reach the disk, as events kept in memory are not written
 * later.
 */
#include "engine/core/Analytics.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxCaptured = 4096;

struct SinkState {
    std::filesystem::path file;
    bool reportedFailure = false;
    std::vector<AnalyticsEvent> captured;
};

SinkState& State() {
    static SinkState state;
    return state;
}
}  // namespace

void Analytics::SetPath(const std::filesystem::path& dataDir) {
    auto& s = State();
    s.file = dataDir.empty() ? std::filesystem::path() : dataDir / FILE_NAME;
    // A new path gets its own warning if it cannot be opened.
    s.reportedFailure = false;
}

const std::filesystem::path& Analytics::FilePath() {
    return State().file;
}

std::string Analytics::ToLine(const AnalyticsEvent& event) {
    nlohmann::json line = {{"event", event.name}, {"params", event.params}, {"time", event.time}};
    return line.dump();
}

void Analytics::Report(std::string_view name, std::vector<int64_t> params) {
    auto& s = State();
    AnalyticsEvent event{std::string(name), std::move(params), Clock::Get().UtcSeconds()};
    if (!s.file.empty()) {
        // Append and close at once: events are rare, and a killed process keeps every line written.
        if (FILE* f = std::fopen(s.file.string().c_str(), "ab")) {
            const std::string text = ToLine(event) + "\n";
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        } else if (!s.reportedFailure) {
            // Only the warning is limited to once; opening is tried again for each event.
            s.reportedFailure = true;
            Log::Warning("analytics: cannot append to " + s.file.string());
        }
    }
    // At 4096 events the oldest 2048 go in one step, so the costly shift of the vector happens
    // once in 2048 reports and not on each one.
    if (s.captured.size() >= kMaxCaptured)
        s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
    s.captured.push_back(std::move(event));
}

const std::vector<AnalyticsEvent>& Analytics::Captured() {
    return State().captured;
}

int Analytics::Count(std::string_view name) {
    int n = 0;
    for (const auto& e : State().captured) n += e.name == name;
    return n;
}

void Analytics::Clear() {
    State().captured.clear();
}

}  // namespace engine
