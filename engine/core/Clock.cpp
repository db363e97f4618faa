/*
 * Turns a source of milliseconds and a local offset into bounded UTC seconds and calendar dates.
 * Callers reach the one current clock through Get; SystemClock and FakeClock supply the raw
 * values, and the base class clamps them. Day and era divisions round down, so dates before 1970
 * convert like later ones.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::unique_ptr<Clock>& Current() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}
// Plain division rounds toward zero. FloorDiv(-1, 86400) gives -1, not 0, which puts the last
// second of 1969 on the day before day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

Clock& Clock::Get() {
    return *Current();
}
void Clock::Set(std::unique_ptr<Clock> clock) {
    // Null brings back a SystemClock, so Get can always dereference. The old clock is destroyed,
    // so references from an earlier Get must not be kept.
    Current() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

int64_t Clock::ClampUtcSeconds(int64_t seconds) {
    return std::clamp(seconds, kMinUtcSeconds, kMaxUtcSeconds);
}

int64_t Clock::ClampOffsetSeconds(int64_t seconds) {
    return std::clamp(seconds, -kMaxOffsetSeconds, kMaxOffsetSeconds);
}

int64_t Clock::UtcSeconds() const {
    return ClampUtcSeconds(FloorDiv(UtcMilliseconds(), 1000));
}

LocalDateTime Clock::LocalNow() const {
    // Clamped a second time because the offset can push a time near either end out of the span.
    return FromEpochSeconds(ClampUtcSeconds(UtcSeconds() + ClampOffsetSeconds(LocalOffsetSeconds())));
}

void FakeClock::AdvanceSeconds(double s) {
    // NaN would pass both range tests below and reach the integer cast, which is undefined for it.
    if (std::isnan(s)) return;
    constexpr int64_t kMinMs = kMinUtcSeconds * 1000;
    constexpr int64_t kMaxMs = kMaxUtcSeconds * 1000 + 999;
    // Any step this long reaches an end of the span from anywhere in it.
    constexpr double kSpanMs = static_cast<double>(kMaxMs - kMinMs);
    const double ms = s * 1000.0 + m_carry;
    if (ms >= kSpanMs || ms <= -kSpanMs) {
        m_ms = ms > 0 ? kMaxMs : kMinMs;
        m_carry = 0;
        return;
    }
    // Rounding down keeps the carry from 0 up to 1 for backward steps too: -0.5 ms moves the clock
    // by -1 and carries 0.5.
    const double whole = std::floor(ms);
    m_carry = ms - whole;
    m_ms = std::clamp(m_ms + static_cast<int64_t>(whole), kMinMs, kMaxMs);
}

int64_t SystemClock::UtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last. For 1970-01-01, y is 1969, era
    // 4, yoe 369 and doy 306, so doe is 135080 and the result is 584388 + 135080 - 719468 = 0.
    int64_t y = year - (month <= 2);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t ToEpochSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromEpochSeconds(int64_t seconds) {
    LocalDateTime t;
    const int64_t days = FloorDiv(seconds, 86400);
    // Always 0 to 86399, as days was rounded down: second -1 gives day -1 and 23:59:59.
    int64_t rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace engine
