// Values read back from a damaged save: each is held to its valid range or,
// when it cannot be read at all, replaced by its default with the entry kept
// aside, and every repair is logged. The game then plays on from sound values
// (the asan preset runs these with UBSan: no overflow on the way).
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/EconomyTestFixture.h"
#include "game/core/TimeMgr.h"
#include "game/data/SettingsMgr.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/GradeMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"

namespace {

using engine::PrefValue;
// Typed int so it fits the int32_t alternative of PrefValue. The expected log lines spell it out
// as 2147483647.
constexpr int kIntMax = std::numeric_limits<int32_t>::max();
// The 64-bit limits are kept as text because a PrefValue here holds only an int32_t, a float or a
// string, and time stamps are stored as decimal strings.
const std::string kLongMin = std::to_string(std::numeric_limits<int64_t>::min());
const std::string kLongMax = std::to_string(std::numeric_limits<int64_t>::max());

// Writes straight to the preference store, with the entry type taken from the alternative the
// variant holds. That lets a test plant an entry of the wrong type, such as the int 500 under
// Gold, which is otherwise text.
void Store(const std::string& key, const PrefValue& value) {
    auto& store = engine::Prefs::Get();
    // get_if gives null unless that alternative is held, so exactly one setter runs. The last
    // branch uses std::get, which throws if the value is not a string.
    if (const int32_t* i = std::get_if<int32_t>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// The counterpart of Store: it picks the getter by the type the store reports, so comparing the
// result checks type and value together. An int 0 is not equal to the string "0".
PrefValue Stored(const std::string& key) {
    auto& store = engine::Prefs::Get();
    // The type has to be asked first, since the caller knows only the key. Whatever is neither Int
    // nor Float is read as a string.
    switch (store.TypeOf(key)) {
        case engine::PrefType::Int:
            return store.GetInt(key);
        case engine::PrefType::Float:
            return store.GetFloat(key);
        default:
            return store.GetString(key);
    }
}

// Labels a value for the failure trace. Text is quoted, so the string "5" and the int 5 can be
// told apart; a float is printed with six decimals, 2.5 as "float 2.500000".
std::string Show(const PrefValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "\"" + std::get<std::string>(v) + "\"";
}

class SaveValuesTest : public EconomyTest {
protected:
    // What play does with whatever was loaded: the offline check, frames of
    // boosts and floors, the prices and counts the panels read.
    void PlayOn() {
        // Play has to start before the frames below, and it runs on whatever the last load left in
        // the managers.
        StartPlay();
        Run(2);
        // The results of these reads are thrown away. They are called for the arithmetic they do
        // on the loaded values, where an overflow would show under the sanitizers.
        for (const auto& factory : FactoryMgr::Instance().FactoryDic()) (void)factory->GetCanUpgradeCount();
        (void)UpgradeMgr::Instance().GetCanUpgradeCount();
        for (const auto& [type, copies] : UpgradeMgr::Instance().UpgradeDic())
            for (const auto& info : copies) (void)info->GetCost();
        (void)CEOMgr::Instance().CanUnlockOrUpgrade();
        (void)BoostMgr::Instance().GetUseTimeDic();
        // In the row that holds Grade at 10000 this adds experience at the very top of the range.
        GradeMgr::Instance().OnExpAdd(1);
        // Some rows load floor 1 locked and others may find it open already, so either a
        // successful unlock or an open state will do. A failed ASSERT leaves only PlayOn; the
        // calling test goes on with its next line.
        ASSERT_TRUE(Floor(1).TryUnlock(false, false) || Floor(1).State == FloorState::Unlock);
        Floor(1).AddCoin();
    }
};

// One table: a damaged value as the save holds it, what the game reads, what
// the save holds afterwards and the log line that says so.
TEST_F(SaveValuesTest, ValuesOutsideTheirRangeAreHeldThereAndLogged) {
    const int64_t minStamp = engine::Clock::kMinUtcSeconds, maxStamp = engine::Clock::kMaxUtcSeconds;
    // One row of the table. The reader returns double so that int, 64-bit and double getters fit
    // one type, and it is a callable because the value must be fetched after the load, not when
    // the table is built. The log text is matched as a part of a line, so some rows leave out the
    // bounds.
    struct Case {
        std::string key;
        PrefValue stored;
        std::function<double()> read;  // what the model holds after loading
        double expected;
        PrefValue storedAfter;
        std::string log;
    };
    // A value goes to the nearer end of its range, not to a default: Grade -1 becomes 1, while
    // Grade 2147483647 becomes 10000. Values kept as text are repaired as text, so Gold ends as
    // the string "0" and Grade as the int 1. The log prints the parsed number, which is why
    // "-1e300" is expected as -1e+300.
    const std::vector<Case> cases = {
        {"Gold", std::string("-1e300"), [] { return CurrencyMgr::Instance().Gold(); }, 0, std::string("0"),
         "Gold = -1e+300 is below 0; read as 0"},
        {"Diamond", std::string("-1"), [] { return CurrencyMgr::Instance().Diamond(); }, 0, std::string("0"),
         "Diamond = -1 is below 0; read as 0"},
        {"Factory_FACTORY_COIN_KEY2", std::string("-5"), [] { return Factory(2).Coin(); }, 0,
         std::string("0"), "Factory_FACTORY_COIN_KEY2 = -5 is below 0"},
        {"BoostBackpack_1", -5, [] { return BoostMgr::Instance().GetInfo(1)->BoostBackpack(); }, 0, 0,
         "BoostBackpack_1 = -5 is outside 0 to 1000000000; read as 0"},
        {"Grade", -1, [] { return GradeMgr::Instance().CurGrade(); }, 1, 1,
         "Grade = -1 is outside 1 to 10000"},
        {"Grade", kIntMax, [] { return GradeMgr::Instance().CurGrade(); }, 10000, 10000,
         "Grade = 2147483647 is outside 1 to 10000; read as 10000"},
        {"FLOOR_LEVEL_3_1", kIntMax, [] { return Floor(3).Level(); }, 25, 25,
         "FLOOR_LEVEL_3_1 = 2147483647 is outside 0 to 25; read as 25"},
        {"FLOOR_LEVEL_3_1", -7, [] { return Floor(3).Level(); }, 0, 0,
         "FLOOR_LEVEL_3_1 = -7 is outside 0 to 25"},
        {"FLOOR_PRESTIGE_LEVEL_3_1", 50, [] { return Floor(3).PrestigeLv(); }, 3, 3,
         "FLOOR_PRESTIGE_LEVEL_3_1 = 50 is outside 0 to 3; read as 3"},
        {"FLOOR_UNLOCK_TIME_2_1", kLongMin, [] { return static_cast<double>(Floor(2).UnlockTime()); },
         static_cast<double>(minStamp), std::to_string(minStamp),
         "FLOOR_UNLOCK_TIME_2_1 = " + kLongMin + " is outside"},
        {"1_1_UpgradeLv", kIntMax, [] { return UpgradeMgr::Instance().Find(1, 1)->Lv(); }, 10, 10,
         "1_1_UpgradeLv = 2147483647 is outside 0 to 10; read as 10"},
        {"3_0_UpgradeLv", -1, [] { return UpgradeMgr::Instance().Find(3, 0)->Lv(); }, 0, 0,
         "3_0_UpgradeLv = -1 is outside 0 to 5"},
        {"CEOLv_1", 9999, [] { return CEOMgr::Instance().GetInfo(1)->Lv(); }, 5, 5,
         "CEOLv_1 = 9999 is outside 0 to 5; read as 5"},
        {"HireCEOCount", 99, [] { return CEOMgr::Instance().HireCount(); }, 3, 3,
         "HireCEOCount = 99 is outside 0 to 3; read as 3"},
        {"OfflineDate", kLongMin, [] { return static_cast<double>(OfflineMgr::Instance().OfflineDate()); },
         static_cast<double>(minStamp), std::to_string(minStamp),
         "OfflineDate = " + kLongMin + " is outside"},
        {"OfflineDate", kLongMax, [] { return static_cast<double>(OfflineMgr::Instance().OfflineDate()); },
         static_cast<double>(maxStamp), std::to_string(maxStamp),
         "OfflineDate = " + kLongMax + " is outside"},
        {"BoostTotalTime_Boost_x2", kLongMin,
         [] { return static_cast<double>(BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->TotalTime()); },
         static_cast<double>(minStamp), std::to_string(minStamp), "BoostTotalTime_Boost_x2 = " + kLongMin},
        {"BoostLastTime_Boost_x5", kLongMin,
         [] { return static_cast<double>(BoostMgr::Instance().GetTimer(BoostType::Boost_x5)->LastTime()); },
         static_cast<double>(minStamp), std::to_string(minStamp), "BoostLastTime_Boost_x5 = " + kLongMin},
        {"CURRENT_FACTORY_ID_KEY", 99, [] { return FactoryMgr::Instance().CurFactoryID(); }, 2, 2,
         "CURRENT_FACTORY_ID_KEY = 99 is outside 1 to 2; read as 2"},
        {"CUR_WORLD_ID_KEY", -1, [] { return FactoryMgr::Instance().CurWorldID(); }, 100, 100,
         "CUR_WORLD_ID_KEY = -1 is outside 100 to 104; read as 100"},
        {"RESET_WORLD_LEVEL", -3, [] { return ResetWorldMgr::Instance().ResetWorldLevel(); }, 0, 0,
         "RESET_WORLD_LEVEL = -3 is outside"},
        {"CountMinute", -1, [] { return TimeMgr::Instance().CountMinute(); }, 0, 0,
         "CountMinute = -1 is outside"},
    };
    // Every row goes through the same steps: plant, load, check, play, load again. The order
    // matters, because the error count is taken before PlayOn can add lines of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + Show(c.stored));
        // Wiping the save and the log keeps rows apart. Without it an entry repaired for one row
        // would still be there for the next, and the count of one error would no longer belong to
        // this key.
        LocalSave::DeleteAll();
        engine::Log::Clear();
        Store(c.key, c.stored);
        Crash();
        EXPECT_EQ(c.read(), c.expected);
        // This compares variants, so a repair written back under another type fails even when the
        // number is right.
        EXPECT_EQ(Stored(c.key), c.storedAfter) << "the value read is what the save holds now";
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.log))
            << "expected the log line: " << c.log;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << "reported once";
        // Playing on before the second load means the check below also covers anything the session
        // itself has saved.
        PlayOn();
        // Loaded again, the repaired save is sound: nothing more to report.
        engine::Log::Clear();
        Crash();
        // The streamed message is evaluated only when the check fails, that is when at least one
        // entry exists, so front() is not called on an empty log.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0) << engine::Log::Entries().front().text;
    }
}

// Text that is no number, or an entry of the wrong type, reads as the default;
// the entry is kept aside under key + "_Unreadable" and survives the saves that follow.
TEST_F(SaveValuesTest, UnreadableValuesReadAsTheDefaultAndAreKeptAside) {
    // No expected log or stored value is listed, since both follow from the key and from the
    // planted entry itself.
    struct Case {
        std::string key;
        PrefValue stored;
        std::function<double()> read;
        double expected;
    };
    const auto gold = [] { return CurrencyMgr::Instance().Gold(); };
    // The defaults differ by key: 0 for most, 1 for Grade, 10 for CurLanguage. Several rows look
    // almost readable: "12abc" starts with a number, "1e400" is well formed but beyond the range
    // of a double, "1e5" is no plain integer for a time stamp, and 1.0f under CEOLv_2 reads as 0,
    // not 1.
    const std::vector<Case> cases = {
        {"Gold", std::string("NaN"), gold, 0},
        {"Gold", std::string("1e400"), gold, 0},
        {"Gold", std::string("12abc"), gold, 0},
        {"Gold", 500, gold, 0},
        {"Gold", 2.5f, gold, 0},
        {"Diamond", std::string(""), [] { return CurrencyMgr::Instance().Diamond(); }, 0},
        {"Factory_FACTORY_COIN_KEY1", std::string("inf"), [] { return Factory(1).Coin(); }, 0},
        {"OfflineDate", std::string("yesterday"),
         [] { return static_cast<double>(OfflineMgr::Instance().OfflineDate()); }, 0},
        {"BoostTotalTime_Boost_x10", std::string("1e5"),
         [] { return static_cast<double>(BoostMgr::Instance().GetTimer(BoostType::Boost_x10)->TotalTime()); },
         0},
        {"FLOOR_UNLOCK_TIME_2_1", 12, [] { return static_cast<double>(Floor(2).UnlockTime()); }, 0},
        {"FLOOR_LEVEL_3_1", std::string("5"), [] { return Floor(3).Level(); }, 0},
        {"CEOLv_2", 1.0f, [] { return CEOMgr::Instance().GetInfo(2)->Lv(); }, 0},
        {"Grade", std::string("ten"), [] { return GradeMgr::Instance().CurGrade(); }, 1},
        {"CurLanguage", std::string("English"), [] { return SettingsMgr::curLang; }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + Show(c.stored));
        LocalSave::DeleteAll();
        engine::Log::Clear();
        Store(c.key, c.stored);
        Crash();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Save: " + c.key + " is not"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "kept under " + c.key + "_Unreadable"));
        // The log check above spells the suffix out while this uses the constant, so changing the
        // constant alone makes the test fail.
        const std::string aside = c.key + LocalSave::UNREADABLE_SUFFIX;
        // The entry is kept with its type: the int 500 is still an int, not the text "500".
        EXPECT_EQ(Stored(aside), c.stored);
        // A session of play and its saves never touch what was kept aside.
        PlayOn();
        // Changing the balance gives the save something new to write. In the Gold rows that is the
        // very key that was damaged, and the copy set aside must not follow it.
        SetGold(CurrencyMgr::Instance().Gold() + 7);
        // Cleared here so that the last check sees only what the restart reports, not the line
        // from the first load.
        engine::Log::Clear();
        Restart(60);
        EXPECT_EQ(Stored(aside), c.stored);
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Save: " + c.key + " is not"));
    }
}

// A damaged level of a floor below an open floor, or of a floor with prestige
// stages, was an open floor's level: it opens at level 1 instead of locking
// the floor again. An honest 0 is a locked floor and stays one.
TEST_F(SaveValuesTest, DamagedFloorLevelBelowAnOpenFloorReopensIt) {
    // A 0 in floor2Level or floor1Prestige means that no such entry is planted.
    struct Case {
        const char* name;
        PrefValue floor1;
        int floor2Level;
        int floor1Prestige;
        int expected;
        FloorState state;
        const char* log;  // empty: nothing to report
    };
    // The first and fourth rows plant the same -1. With floor 2 at level 4 it reads as 1 and the
    // floor is open; with nothing else stored it is held to 0 and the floor stays locked.
    const Case cases[] = {
        {"-1 below an open floor", -1, 4, 0, 1, FloorState::Unlock,
         "FLOOR_LEVEL_1_1 was damaged, and floor 2 above it is open; read as 1"},
        {"text below an open floor", std::string("x"), 4, 0, 1, FloorState::Unlock,
         "floor 2 above it is open"},
        {"-1 with prestige stages", -1, 0, 1, 1, FloorState::Unlock, "it has prestige stages"},
        {"-1 with nothing open", -1, 0, 0, 0, FloorState::Lock, "FLOOR_LEVEL_1_1 = -1 is outside 0 to 25"},
        {"an honest 0 stays locked", 0, 0, 0, 0, FloorState::Lock, ""},
        {"in range is kept", 7, 4, 0, 7, FloorState::Unlock, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSave::DeleteAll();
        engine::Log::Clear();
        Store("FLOOR_LEVEL_1_1", c.floor1);
        if (c.floor2Level) LocalSave::SetInt("FLOOR_LEVEL_2_1", c.floor2Level);
        if (c.floor1Prestige) LocalSave::SetInt("FLOOR_PRESTIGE_LEVEL_1_1", c.floor1Prestige);
        Crash();
        EXPECT_EQ(Floor(1).Level(), c.expected);
        EXPECT_EQ(Floor(1).State, c.state);
        // The fallback -99 is no row's expected level, so a missing entry fails the check instead
        // of passing by chance.
        EXPECT_EQ(LocalSave::GetInt("FLOOR_LEVEL_1_1", -99), c.expected);
        // Tests the first character, so an empty string selects the branch that wants no errors at
        // all.
        if (*c.log)
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.log)) << c.log;
        else
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
        // An open floor earns and is counted in the factory's income.
        EXPECT_EQ(Factory(1).FloorsPerSecondIncome() > 0, c.expected > 0);
    }
}

// A floor record whose stack does not fit an int is held, never wrapped.
TEST_F(SaveValuesTest, RecordFieldsOutsideTheirRangeAreHeldAndLogged) {
    // The large counts show why the range check must come before any narrowing:
    // 18446744073709551615 is 2^64 - 1 and would wrap to -1, and 4294967297 is 2^32 + 1 and would
    // wrap to 1. Both are held at 1000000000 instead. Text is not held to a bound but reads as the
    // default, 6.
    struct Case {
        const char* json;
        int expected;
        const char* log;
    } cases[] = {
        {R"({"ContainerCount":-3})", 0, "field ContainerCount = -3 is outside 0 to 1000000000; read as 0"},
        {R"({"ContainerCount":18446744073709551615})", 1000000000, "= 18446744073709551615 is outside"},
        {R"({"ContainerCount":4294967297})", 1000000000, "= 4294967297 is outside"},
        {R"({"ContainerCount":"lots"})", 6, "field ContainerCount = \"lots\" is no integer"},
        {R"({"ContainerCount":4})", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        LocalSave::DeleteAll();
        engine::Log::Clear();
        // The records sit in one entry as two parallel arrays, the key at an index belonging to
        // the value at the same index. Each value is itself JSON kept as a string, so dump()
        // escapes its quotes.
        LocalSave::SetString(
            "JsonSave",
            nlohmann::json{{"keys", {"SaveIndex_0_Factory_1_Floor_1"}}, {"values", {c.json}}}.dump());
        Crash();
        EXPECT_EQ(Floor(1).ContainerCount(), c.expected);
        if (*c.log)
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.log)) << c.log;
        else
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    }
}

}  // namespace
