/*
 * Checks the helpers that turn amounts, times and colours into text, and the random picks, against
 * fixed expected values. Only the amount tests need the fixture, which loads a small table of
 * three suffixes before each of them; the others call static helpers directly. Error paths are
 * checked through the log, which is cleared first where a test reads it outside the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/ToolMgr.h"
#include "game/data/D2TableMgr.h"
#include "game/data/RefUnits.h"
#include "support/TestEnv.h"

namespace {

class FormatTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Two header lines come before the data, and the columns are separated by tabs. Keeping
        // only three suffixes makes the end of the table easy to reach.
        const std::string units = "id\tsuffix\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n";
        D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", units, 2, 3));
    }
};

TEST_F(FormatTest, AmountsWithUnitSuffixes) {
    struct Case {
        double num;
        const char* tool;   // ToolMgr.ACNum
        const char* trim;   // AcNumMgr.ACNum
        const char* round;  // ACNumToRound
    };
    // The suffix is chosen before rounding, so 999999 becomes 1000K and not 1M, and 999.6 becomes
    // 1000 with no suffix. The last column rounds a half up: 150.5 gives 151K.
    const Case cases[] = {
        {0, "0", "0", "0"},
        {999.4, "999", "999", "999"},
        {999.6, "1000", "1000", "1000"},
        {1000, "1.0K", "1K", "1K"},
        {12000, "12.0K", "12K", "12K"},
        {45678, "45.7K", "45.7K", "46K"},
        {100000, "100.0K", "100K", "100K"},
        {150000, "150.0K", "150K", "150K"},
        {150500, "150.5K", "150.5K", "151K"},
        {999999, "1000.0K", "1000K", "1000K"},
        {1000000, "1.0M", "1M", "1M"},
        {1234567, "1.2M", "1.2M", "1M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.tool) << c.num;
        EXPECT_EQ(AcNumMgr::ACNum(c.num, false, 3), c.trim) << c.num;
        EXPECT_EQ(ToolMgr::ACNumToRound(c.num, 3), c.round) << c.num;
    }
    // With the flag set, an amount below 1000 keeps one decimal; the cases above pass false and
    // get whole numbers.
    EXPECT_EQ(ToolMgr::ACNum(12.34, true, 3), "12.3");
}

TEST_F(FormatTest, AmountsBeyondTheTableKeepTheLastSuffixAndNeverHang) {
    // Three units: 10^12 and above stay in billions rather than losing their suffix.
    EXPECT_EQ(ToolMgr::ACNum(1e12, false, 3), "1000.0B");
    EXPECT_EQ(ToolMgr::ACNum(2.5e13, false, 3), "25000.0B");
    // A position outside the three units, past the end or 0, gives an empty suffix.
    EXPECT_EQ(ToolMgr::GetUnit(4), "");
    EXPECT_EQ(ToolMgr::GetUnit(0), "");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ToolMgr::ACNum(inf, false, 3), "\u221E");
    EXPECT_EQ(AcNumMgr::ACNum(-inf, false, 3), "-\u221E");
    EXPECT_EQ(ToolMgr::ACNumToRound(std::nan(""), 3), "0");
}

TEST(TimeDescTest, CountdownText) {
    EXPECT_EQ(ToolMgr::GetTimeDesc(0, true), "00:00");
    // The flag matters when no time is left: it chooses between zeros and dashes.
    EXPECT_EQ(ToolMgr::GetTimeDesc(0, false), "--:--");
    // Fractions of a second are dropped, not rounded: 65.9 shows as 01:05.
    EXPECT_EQ(ToolMgr::GetTimeDesc(65.9f, false), "01:05");
    EXPECT_EQ(ToolMgr::GetTimeDesc(599, false), "09:59");
    EXPECT_EQ(ToolMgr::GetTimeDesc(600, false), "10:00");
    // Minutes are not carried into hours: 3725 = 62 x 60 + 5.
    EXPECT_EQ(ToolMgr::GetTimeDesc(3725, false), "62:05");
}

TEST(ColorTest, HexRoundTripAndBadInput) {
    engine::Log::Clear();
    auto c = ToolMgr::HexToColor("#FF8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(ToolMgr::ColorToHex(c), "FF8000");
    EXPECT_NEAR(ToolMgr::HexToColor("#11223380").a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(ToolMgr::ColorToHex(ToolMgr::HexToColor("red")), "FF0000");
    auto bad = ToolMgr::HexToColor("#12345");
    // Five digits fit neither form, so the result is fully transparent and an error is logged.
    EXPECT_EQ(bad.a, 0.0f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Hex #12345 To Color Failed!"));
}

TEST(RandomTest, RangesStayInBoundsAndListRules) {
    for (int i = 0; i < 200; ++i) {
        int r = ToolMgr::Range(3, 5);
        // Range leaves out its upper bound, while RangeWithMax includes it.
        EXPECT_TRUE(r == 3 || r == 4);
        int m = ToolMgr::RangeWithMax(3, 5);
        EXPECT_TRUE(m >= 3 && m <= 5);
    }
    // Two equal entries make the random pick predictable.
    std::vector<int> one{7}, two{1, 1};
    EXPECT_EQ(ToolMgr::RandomRange(&one), 7);
    EXPECT_EQ(ToolMgr::RandomRange(&two), 1);
    engine::Log::Clear();
    EXPECT_EQ(ToolMgr::RandomRange(nullptr), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "getrandom list is null"));
}

}  // namespace
