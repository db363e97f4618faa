/*
 * Checks the chain a save record passes through on its way to the preferences and back. A record
 * turns its fields into JSON and puts them in the JsonDic dictionary in memory; JsonDic::Save then
 * writes the whole dictionary as one LocalSave entry, JsonSave. Loading runs the other way, and a
 * field whose stored value is missing or does not fit keeps its default. The last tests drive
 * SaveMgr, which spreads the first step over frames, by ticking the main RoutineRunner by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/save/BaseSaveData.h"
#include "game/save/JsonDic.h"
#include "game/save/LocalSave.h"
#include "game/save/SaveMgr.h"
#include "support/TestEnv.h"

namespace {

struct TestRecord : BaseSaveData {
    int Level = 1;
    bool IsUnlock = false;
    double collectCash = 0;
    void ApplySaveData(const nlohmann::json& j) override {
        ApplyField(j, "Level", Level);
        ApplyField(j, "IsUnlock", IsUnlock);
        ApplyField(j, "collectCash", collectCash);
    }
    nlohmann::json ToJson() const override {
        return {{"Level", Level}, {"IsUnlock", IsUnlock}, {"collectCash", collectCash}};
    }
};

// The tests count on starting with an empty LocalSave and JsonDic: the checks that JsonSave is
// absent and the exact dictionary counts fail if entries survive from an earlier test.
class SaveRecordsTest : public FreshProcess {};

TEST_F(SaveRecordsTest, NumberTextForms) {
    EXPECT_EQ(LocalSave::FormatWhole(1e20), "100000000000000000000");
    EXPECT_EQ(LocalSave::FormatWhole(2.0), "2");
    EXPECT_EQ(LocalSave::FormatWhole(-0.0), "0");
    EXPECT_EQ(LocalSave::ParseDouble("100000000000000000000"), 1e20);
    // The whole text has to be a finite number, or the result is 0: "12abc" does not give 12, and
    // "1,5" does not give 1. Only the spaces around a number are tolerated, as the next check
    // shows.
    for (const char* bad : {"abc", "", "1e999", "nan", "12abc", "1,5"})
        EXPECT_EQ(LocalSave::ParseDouble(bad), 0) << bad;
    EXPECT_EQ(LocalSave::ParseDouble(" 1.5 "), 1.5);
    // The sum is 0.30000000000000004, not the double nearest 0.3, so FormatDouble has to write all
    // 17 significant digits for the exact comparison to hold.
    const double odd = 0.1 + 0.2;
    EXPECT_EQ(LocalSave::ParseDouble(LocalSave::FormatDouble(odd)), odd);
    int64_t v = 0;
    EXPECT_TRUE(LocalSave::TryParseLong("1767268800", v));
    EXPECT_EQ(v, 1767268800);
    EXPECT_FALSE(LocalSave::TryParseLong("17.5", v));
    EXPECT_FALSE(LocalSave::TryParseLong("never", v));
}

TEST_F(SaveRecordsTest, BoolKeyHoldingTwoReadsFalseAndListsRoundTrip) {
    // With 2 stored, the result is neither the default (true) nor "anything but zero is true". The
    // default is for a key that is absent.
    LocalSave::SetInt("OpenMusic", 2);
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_TRUE(LocalSave::GetBool("Absent", true));
    LocalSave::SetList<int>("List", {3, 1, 2});
    EXPECT_EQ(LocalSave::GetString("List"), R"({"target":[3,1,2]})");
    EXPECT_EQ(LocalSave::GetList<int>("List"), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(LocalSave::GetList<int>("Missing").empty());
}

TEST_F(SaveRecordsTest, RecordsLoadWhatFitsAndKeepDefaultsOtherwise) {
    // The dictionary key is "SaveIndex_", the index given to Load, "_" and the saveKey, so
    // a.Load(0) with saveKey "A" finds this entry. C has no entry at all.
    JsonDic::AddSaveData("SaveIndex_0_A", R"({"Level":4,"IsUnlock":"yes","Extra":1})");
    JsonDic::AddSaveData("SaveIndex_0_B", "not json");
    TestRecord a, b, c;
    a.saveKey = "A";
    b.saveKey = "B";
    c.saveKey = "C";
    a.Load(0);
    b.Load(0);
    c.Load(0);
    // Fields are applied one by one: the misfit in IsUnlock does not stop Level from loading, and
    // the unknown "Extra" is ignored.
    EXPECT_EQ(a.Level, 4);
    EXPECT_FALSE(a.IsUnlock);  // a string does not fit a bool
    EXPECT_EQ(b.Level, 1);
    EXPECT_EQ(c.Level, 1);
}

// Found by fuzzing: 1.5e50 in a float field became infinity, which a record
// writes as null, so the next load lost the value; whole numbers past a
// field's range wrapped around. A value that does not fit keeps the default.
TEST_F(SaveRecordsTest, ValuesOutsideAFieldsRangeKeepTheDefaultAndRecordsReadBackWhatTheyWrite) {
    enum class Kind : int8_t { None = 0, Big = 100 };
    struct Ranged : BaseSaveData {
        float rate = 0.5f;
        int32_t count = 7;
        uint16_t small = 9;
        Kind kind = Kind::None;
        void ApplySaveData(const nlohmann::json& j) override {
            ApplyField(j, "rate", rate);
            ApplyField(j, "count", count);
            ApplyField(j, "small", small);
            ApplyField(j, "kind", kind);
        }
        nlohmann::json ToJson() const override {
            return {{"rate", rate}, {"count", count}, {"small", small}, {"kind", kind}};
        }
    };
    // The first row fits, with 65535 at the very top of uint16_t. The second and third step just
    // outside the integer ranges: 2147483648 is one above int32_t, 128 and -129 lie either side of
    // int8_t. In the last, 3.0e38 still fits a float, while 18446744073709551615 would turn into
    // -1 if cast to int32_t, 1.5 is not whole and "Big" is not a number.
    const struct {
        const char* json;
        float rate;
        int32_t count;
        uint16_t small;
        Kind kind;
    } cases[] = {
        {R"({"rate":2.5,"count":-3,"small":65535,"kind":100})", 2.5f, -3, 65535, Kind::Big},
        {R"({"rate":1.5e50,"count":2147483648,"small":65536,"kind":128})", 0.5f, 7, 9, Kind::None},
        {R"({"rate":-3.5e38,"count":-2147483649,"small":-1,"kind":-129})", 0.5f, 7, 9, Kind::None},
        {R"({"rate":3.0e38,"count":18446744073709551615,"small":1.5,"kind":"Big"})", 3.0e38f, 7, 9,
         Kind::None},
    };
    for (const auto& c : cases) {
        // The dictionary is shared, and the Save below leaves an entry under the same key, so each
        // case clears it first.
        JsonDic::Dic().Clear();
        JsonDic::AddSaveData("SaveIndex_0_R", c.json);
        Ranged r;
        r.saveKey = "R";
        r.Load(0);
        EXPECT_EQ(r.rate, c.rate) << c.json;
        EXPECT_EQ(r.count, c.count) << c.json;
        EXPECT_EQ(r.small, c.small) << c.json;
        EXPECT_EQ(r.kind, c.kind) << c.json;
        // Written and read again: the same values.
        r.Save(0);
        Ranged again;
        again.saveKey = "R";
        again.Load(0);
        EXPECT_EQ(again.ToJson(), r.ToJson()) << c.json;
    }
}

TEST_F(SaveRecordsTest, DictionaryStoredAsParallelArraysAndNeverWrittenEmpty) {
    JsonDic::Save();
    EXPECT_FALSE(LocalSave::HasKey("JsonSave"));
    LocalSave::SetString("JsonSave", "keep me");
    JsonDic::Save();  // still empty: the old entry stays
    EXPECT_EQ(LocalSave::GetString("JsonSave"), "keep me");

    TestRecord r;
    r.saveKey = "Factory_2_Floor_10";
    r.Level = 3;
    r.Save(0);
    JsonDic::Save();
    // keys[i] names the record in values[i]. Each value is itself JSON text inside a string, hence
    // the second parse.
    auto stored = nlohmann::json::parse(LocalSave::GetString("JsonSave"));
    EXPECT_EQ(stored["keys"], nlohmann::json::array({"SaveIndex_0_Factory_2_Floor_10"}));
    EXPECT_EQ(nlohmann::json::parse(stored["values"][0].get<std::string>())["Level"], 3);
}

TEST_F(SaveRecordsTest, UnreadableJsonSaveIsKeptAsideNotOverwritten) {
    LocalSave::SetString("JsonSave", "{\"keys\":[\"a\"");  // truncated
    JsonDic::Load();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "JsonSave is unreadable"));
    EXPECT_EQ(JsonDic::Dic().Count(), 0u);
    // The broken text is copied unchanged to its own key, because the next JsonDic::Save with a
    // record in the dictionary replaces JsonSave.
    EXPECT_EQ(LocalSave::GetString(JsonDic::UNREADABLE_KEY), "{\"keys\":[\"a\"");
}

TEST_F(SaveRecordsTest, FocusLossDuringSpreadOutSaveWritesTheWholeGroupAtOnce) {
    SaveMgr* mgr = SaveMgr::Instance();
    std::vector<TestRecord*> records;
    for (int i = 1; i <= 5; ++i) {
        records.push_back(mgr->AddData<TestRecord>(1, "Factory_1_Floor_" + std::to_string(i)));
        records.back()->Load(0);
        records.back()->Level = 10 + i;
    }
    mgr->CoSaveData();  // factory 1 is current on a fresh install
    EXPECT_TRUE(mgr->IsSaving());
    EXPECT_EQ(JsonDic::Dic().Count(), 1u);  // one record in the first step
    engine::RoutineRunner::Main().Tick(0.016f, 0.016f);
    EXPECT_EQ(JsonDic::Dic().Count(), 2u);  // one more per frame
    EXPECT_FALSE(LocalSave::HasKey("JsonSave"));

    // Two of the five records are in the dictionary here. The call has to add the other three and
    // write JsonSave before it returns, as no further Tick may come.
    mgr->OnApplicationFocus(false);
    EXPECT_FALSE(mgr->IsSaving());
    EXPECT_EQ(JsonDic::Dic().Count(), 5u);
    auto stored = nlohmann::json::parse(LocalSave::GetString("JsonSave"));
    EXPECT_EQ(stored["keys"].size(), 5u);
    EXPECT_TRUE(mgr->isQuit);
}

TEST_F(SaveRecordsTest, SpreadOutSaveWritesOneRecordPerFrameThenTheStore) {
    SaveMgr* mgr = SaveMgr::Instance();
    for (int i = 1; i <= 3; ++i) mgr->AddData<TestRecord>(1, "R" + std::to_string(i))->Load(0);
    mgr->CoSaveData();
    // CoSaveData itself handles the first record and the next two ticks the others, so the third
    // tick is the latest at which JsonSave may appear.
    for (int frame = 0; frame < 3; ++frame) engine::RoutineRunner::Main().Tick(0.016f, 0.016f);
    EXPECT_TRUE(LocalSave::HasKey("JsonSave"));
    engine::RoutineRunner::Main().Tick(0.016f, 0.016f);  // the flush frame
    EXPECT_FALSE(mgr->IsSaving());
}

}  // namespace
