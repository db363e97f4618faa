// quayside-sim plays a finger's gestures through the engine's input: a tap on
// a control by its path, a drag that pans the camera, a pinch that zooms it;
// the dump reports the camera and the open windows, the log each gesture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json RunSim(const std::string& args) {
    const std::string command =
        std::string(QS_SIM_EXE) + " --quiet --dump --lang 10 " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
    auto json = nlohmann::json::parse(out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << out;
    return json;
}

TEST(SimGestureTest, ATapOpensTheWindowOfTheControlTapped) {
    const auto dump = RunSim("--seconds 2 --at 1 --tap Win_TopDataWindow/Root/up/btnSetting");
    ASSERT_EQ(dump["actions"].size(), 1u);
    EXPECT_EQ(dump["actions"][0]["gesture"], "tap Win_TopDataWindow/Root/up/btnSetting");
    EXPECT_TRUE(dump["actions"][0]["ok"].get<bool>()) << dump["actions"].dump();
    EXPECT_EQ(dump["openWindows"], (nlohmann::json{"MainWindow", "TopDataWindow", "SettingWindow"}));
}

TEST(SimGestureTest, ATapOnAHiddenOrMissingControlIsReported) {
    const auto dump =
        RunSim("--seconds 1 --at 1 --tap Win_MainWindow/Root/Bottom/btnShop --tap Win_MainWindow/Root/Nope");
    ASSERT_EQ(dump["actions"].size(), 2u);
    for (const auto& line : dump["actions"]) EXPECT_FALSE(line["ok"].get<bool>()) << line.dump();
    EXPECT_NE(dump["actions"][0]["message"].get<std::string>().find("not shown"), std::string::npos);
}

TEST(SimGestureTest, ADragPansAndAPinchZoomsTheCamera) {
    const auto still = RunSim("--seconds 2");
    const auto moved = RunSim("--seconds 3 --at 1 --drag 100,640,460,640 --at 2 --pinch 200,500");
    ASSERT_TRUE(still["camera"]["hasCamera"].get<bool>());
    const auto& a = still["camera"];
    const auto& b = moved["camera"];
    // A drag of half the screen to the right: the target 50 units further in z.
    EXPECT_NEAR(b["target"][2].get<double>(), a["target"][2].get<double>() + 50, 1e-3);
    EXPECT_NEAR(b["target"][0].get<double>(), a["target"][0].get<double>(), 1e-3);
    EXPECT_NEAR(b["fieldOfView"].get<double>(), 50, 1e-3) << "fingers apart zoom in to the limit";
    EXPECT_NEAR(b["moveSpeed"].get<double>(), 80, 1e-3);
    for (const auto& line : moved["actions"]) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
}

TEST(SimGestureTest, AMalformedGestureIsAUsageError) {
    const std::string command = std::string(QS_SIM_EXE) + " --drag 1,2,3 2>/dev/null >/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
