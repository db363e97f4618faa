#pragma once
// Wall-clock time. The game asks the Clock for UTC seconds and for the local
// calendar; tests and quayside-sim install a FakeClock they move by hand.
// Time is kept within years 1 to 9999: every stamp then fits in milliseconds,
// every date has a text form that reads back, and no sum of stamps overflows.
#include <cstdint>
#include <memory>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // calendar date, month and day from 1
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    static constexpr int64_t kMinUtcSeconds = -62135596800;  // 0001-01-01 00:00:00 UTC
    static constexpr int64_t kMaxUtcSeconds = 253402300799;  // 9999-12-31 23:59:59 UTC
    // Local time is never further than this from UTC (real zones stay within 14 hours).
    static constexpr int64_t kMaxOffsetSeconds = 18 * 3600;
    static int64_t ClampUtcSeconds(int64_t seconds);
    static int64_t ClampOffsetSeconds(int64_t seconds);

    virtual ~Clock() = default;
    virtual int64_t UtcMilliseconds() const = 0;
    // Offset of local time from UTC at the current instant, in seconds.
    virtual int64_t LocalOffsetSeconds() const = 0;

    // Within kMinUtcSeconds..kMaxUtcSeconds whatever the clock says.
    int64_t UtcSeconds() const;
    LocalDateTime LocalNow() const;

    // The clock everything reads. A SystemClock until replaced.
    static Clock& Get();
    static void Set(std::unique_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    int64_t UtcMilliseconds() const override;
    int64_t LocalOffsetSeconds() const override;
};

// A clock that only moves when told to. The local zone is a fixed offset.
// Values outside the supported span are clamped to it; steps shorter than a
// millisecond are carried, so 30 steps of 1/30 s advance exactly one second.
class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t utcSeconds = 1767225600 /* 2026-01-01 00:00 UTC */, int64_t offsetSeconds = 0)
        : m_ms(ClampUtcSeconds(utcSeconds) * 1000), m_offset(ClampOffsetSeconds(offsetSeconds)) {}
    int64_t UtcMilliseconds() const override { return m_ms; }
    int64_t LocalOffsetSeconds() const override { return m_offset; }
    void SetUtcSeconds(int64_t s) {
        m_ms = ClampUtcSeconds(s) * 1000;
        m_carry = 0;
    }
    void AdvanceSeconds(double s);
    void SetOffsetSeconds(int64_t s) { m_offset = ClampOffsetSeconds(s); }

private:
    int64_t m_ms;
    int64_t m_offset;
    double m_carry = 0;  // milliseconds of earlier steps not yet added, 0 <= m_carry < 1
};

// Calendar arithmetic on days since 1970-01-01 (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// Seconds since 1970 (UTC) of a broken-down time, and back.
int64_t ToEpochSeconds(const LocalDateTime& t);
LocalDateTime FromEpochSeconds(int64_t seconds);

}  // namespace engine
