// The shipped tables keep the balance bounds: floor 1 at once, floor 2 within
// about two minutes, no payback jump of more than ten times, every price and
// income finite up to the last factory.
#include <cmath>

#include "game/EconomyTestFixture.h"
#include "game/economy/BalanceReport.h"

class EconomyBalanceTest : public FreshProcess {};

TEST_F(EconomyBalanceTest, ShippedTablesKeepTheBounds) {
    const BalanceData data = BalanceReport::Compute();
    for (const auto& problem : data.problems) ADD_FAILURE() << problem;
    ASSERT_FALSE(data.floors.empty());
    ASSERT_FALSE(data.steps.empty());
    EXPECT_GE(data.finishedAt, 0);
    EXPECT_LE(data.worstPaybackRatio, BalanceReport::MAX_PAYBACK_RATIO);
    for (const auto& row : data.floors) {
        EXPECT_TRUE(std::isfinite(row.unlockCost)) << row.floorId;
        for (double g : row.gain) EXPECT_TRUE(std::isfinite(g)) << row.floorId;
        if (row.inFirstWorld) {
            EXPECT_GE(row.reachedAt, 0) << row.floorId;
        }
    }
    // The report is the documents' source: both render.
    EXPECT_NE(BalanceReport::Markdown(data).find("# Balance report"), std::string::npos);
    EXPECT_NE(BalanceReport::Svg(data).find("<polyline"), std::string::npos);
}

// The checks themselves bite: a table whose floor 2 is far too dear is reported.
TEST_F(EconomyBalanceTest, BrokenBoundsAreReported) {
    BalanceData data;
    data.worldStart = 1;
    BalanceFloorRow first, second;
    first.factory = second.factory = 1;
    first.inFirstWorld = second.inFirstWorld = true;
    first.number = 1;
    first.reachedAt = 0;
    second.number = 2;
    second.floorId = 2;
    second.reachedAt = 3600;
    data.floors = {first, second};
    BalanceStep a, b;
    a.cost = b.cost = 10;
    a.payback = 10;
    b.payback = 500;
    data.steps = {a, b};
    BalanceReport::Check(data);
    ASSERT_EQ(data.problems.size(), 2u);
    EXPECT_NE(data.problems[0].find("floor 2"), std::string::npos);
    EXPECT_NE(data.problems[1].find("50 times"), std::string::npos);
}
