#pragma once
// Wall-clock time. The game asks the Clock for UTC seconds and for the local
// calendar; tests and quayside-sim install a FakeClock they move by hand.
#include <cstdint>
#include <memory>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // calendar date, month and day from 1
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UtcMilliseconds() const = 0;
    // Offset of local time from UTC at the current instant, in seconds.
    virtual int64_t LocalOffsetSeconds() const = 0;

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
class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t utcSeconds = 1767225600 /* 2026-01-01 00:00 UTC */, int64_t offsetSeconds = 0)
        : m_ms(utcSeconds * 1000), m_offset(offsetSeconds) {}
    int64_t UtcMilliseconds() const override { return m_ms; }
    int64_t LocalOffsetSeconds() const override { return m_offset; }
    void SetUtcSeconds(int64_t s) { m_ms = s * 1000; }
    void AdvanceSeconds(double s) { m_ms += static_cast<int64_t>(s * 1000.0); }
    void SetOffsetSeconds(int64_t s) { m_offset = s; }

private:
    int64_t m_ms;
    int64_t m_offset;
};

// Calendar arithmetic on days since 1970-01-01 (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// Seconds since 1970 (UTC) of a broken-down time, and back.
int64_t ToEpochSeconds(const LocalDateTime& t);
LocalDateTime FromEpochSeconds(int64_t seconds);

}  // namespace engine
