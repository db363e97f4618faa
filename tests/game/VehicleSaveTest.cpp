// The vehicle records in the whole game: written by the save manager as the
// player moves between docks and leaves, read back at the next launch.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarInfoSaveData.h"
#include "game/logistics/CarMgr.h"
#include "game/save/JsonDic.h"
#include "game/save/SaveMgr.h"
#include "support/TestEnv.h"

class VehicleSaveTest : public GameHarness {
protected:
    void TearDown() override {
        GameHarness::TearDown();
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir);
    }
    // The player's action through quayside-sim's driver; it must be taken.
    void Do(const std::string& action) {
        std::string message;
        EXPECT_TRUE(ApplyEconomyAction(action, message)) << action << ": " << message;
    }
    static int ShownFactory() {
        const FactoryInfo* shown = CarMgr::Instance().GetFactoryInfo();
        return shown ? shown->FactoryID : 0;
    }
    static size_t VehicleRecords(int group) {
        size_t n = 0;
        for (const auto& record : SaveMgr::Instance()->Groups().at(group).saveDataList)
            n += dynamic_cast<const CarInfoSaveData*>(record.get()) != nullptr;
        return n;
    }
    static nlohmann::json Stored(const std::string& key) {
        const std::string* text = JsonDic::GetJson("SaveIndex_0_" + key);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
};

TEST_F(VehicleSaveTest, ARestartPutsEveryVehicleBackAtItsLevel) {
    Boot(TempDir());
    ASSERT_EQ(ShownFactory(), 1);
    Do("unlock 1");
    CurrencyMgr::Instance().SetGold(1e30);
    for (int i = 0; i < 3; ++i) Do("unlock forklift");
    Do("upgrade forklift 4");
    Do("unlock truck");
    Do("upgrade truck 6");
    Do("switch next");
    ASSERT_EQ(ShownFactory(), 2);
    ASSERT_TRUE(FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(11)->TryUnlock(true, false));
    Do("unlock truck");
    Do("unlock truck");
    Do("upgrade forklift 2");
    Do("switch prev");
    const nlohmann::json first = DumpVehicles();
    EXPECT_EQ(first["kinds"]["Forklift"]["level"], 5);
    EXPECT_EQ(first["kinds"]["Forklift"]["unlocked"], 3);
    // Shown again, the dock's trucks stand in their bays about to start (not
    // waiting for the camera, as just after their unlocks).
    Do("switch next");
    const nlohmann::json second = DumpVehicles();
    EXPECT_EQ(second["kinds"]["Truck"]["unlocked"], 2);

    Restart(60);
    ASSERT_EQ(ShownFactory(), 2);
    EXPECT_EQ(DumpVehicles(), second);
    Do("switch prev");
    EXPECT_EQ(DumpVehicles(), first);
}

TEST_F(VehicleSaveTest, VisitsDoNotMultiplyRecordsAndTheSwitchWritesTheLiveOnes) {
    Boot();
    Do("unlock 1");
    CurrencyMgr::Instance().SetGold(1e30);
    for (int visit = 0; visit < 6; ++visit) {
        Do("switch next");
        Run(0.5);
        Do("switch prev");
        Run(0.5);
    }
    EXPECT_EQ(VehicleRecords(1), 14u);
    EXPECT_EQ(VehicleRecords(2), 14u);

    Do("upgrade truck");
    Do("unlock truck");
    const std::string key = "Factory_1_CarType_Truck_Index_0";
    EXPECT_EQ(Stored(key), (nlohmann::json{{"Level", 1}, {"IsUnlock", false}}));
    // Leaving the dock starts the spread-out pass over its records, one a frame.
    Do("switch next");
    Run(2);
    EXPECT_FALSE(SaveMgr::Instance()->IsSaving());
    EXPECT_EQ(Stored(key), (nlohmann::json{{"Level", 2}, {"IsUnlock", true}}));
    EXPECT_EQ(Stored("Factory_1_CarType_Truck_Index_5"), (nlohmann::json{{"Level", 2}, {"IsUnlock", false}}));
}
