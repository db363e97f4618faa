// The table parser, the row getters and the row store.
//
//   DataTableParse ... line handling of D2TableMgr::LoadTableByText
//   DataRowLoad ...... LoadByTable into a row type's cacheMap (keys, order, later row wins)
//   DataGetters ...... RefBase cell getters: absent column, empty cell, bad text
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/D2TableMgr.h"
#include "game/data/RefFloor.h"
#include "game/data/RefMap.h"
#include "game/data/RefUnits.h"
#include "support/TestEnv.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Feeds short tab-separated texts through the data layer and checks each stage in turn. Parse
// turns text into a TableData of trimmed string cells, D2TableMgr::LoadByTable turns that into
// typed rows in a row type's static cacheMap, and the getters convert single cells. Faults don't
// stop a load: they read as zero or drop a row, and are logged as errors, so most tests check both
// the value and the exact error count. The cacheMaps and the log are shared state, which is why
// tests that load twice call Log::Clear in between.
class DataTableParse : public FreshProcess {};
class DataRowLoad : public FreshProcess {};
class DataGetters : public FreshProcess {};

TableData Parse(const std::string& text) {
    return D2TableMgr::LoadTableByText("t", text, 2, 3);
}

// A row type that reads nothing, so a test can call the getters on any row map.
class RefProbe : public RefRow<RefProbe> {
public:
    // This is the name the getters put in their error text, as in 表"RefProbe".
    static constexpr std::string_view TYPE_NAME = "RefProbe";
    // The getters don't depend on this column: several tests below use rows that have no Id cell
    // at all.
    std::string GetFirstKeyName() const override { return "Id"; }
};

}  // namespace

// The keys are written as 2 then 1 so that a container sorted by key would fail here.
TEST_F(DataTableParse, ReadsCaptionFieldsAndRowsInFileOrder) {
    const TableData t = Parse("captions\nId\tName\tCount\n2\tb\t20\n1\ta\t10\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.fields, (std::vector<std::string>{"Id", "Name", "Count"}));
    auto it = t.begin();
    EXPECT_EQ(it->first, "2");
    EXPECT_EQ(it->second.at("Name"), "b");
    ++it;
    EXPECT_EQ(it->first, "1");
    EXPECT_EQ(it->second.at("Count"), "10");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// The carriage return ends up at the tail of the last cell of each line and must be trimmed, or
// "Name\r" would become a different column name. Inner spaces stay, as in "crane one", while those
// around " crane two " go.
TEST_F(DataTableParse, CrlfParsesLikeLf) {
    const TableData lf = Parse("c\nId\tName\n1\tcrane one\n2\t crane two \n");
    const TableData crlf = Parse("c\r\nId\tName\r\n1\tcrane one\r\n2\t crane two \r\n");
    ASSERT_EQ(crlf.size(), 2u);
    EXPECT_EQ(crlf.fields, lf.fields);
    for (const auto& [key, row] : lf) EXPECT_EQ(*crlf.Find(key), row) << key;
    EXPECT_EQ(crlf.Find("2")->at("Name"), "crane two");
}

// In the first text the lines left after dropping the empty ones are c, Id/Name and 1/a, so the
// row is found although it sits on the sixth raw line.
TEST_F(DataTableParse, EmptyLinesAreNotCountedButWhitespaceLinesAre) {
    // Empty lines vanish before counting: the field line is still line 2.
    const TableData empty = Parse("c\n\n\nId\tName\n\n1\ta\n");
    EXPECT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty.fields, (std::vector<std::string>{"Id", "Name"}));

    // A lone carriage return is a line: it takes the place of the field line,
    // which is skipped, so the real field line is read as content without fields.
    const TableData cr = Parse("c\r\n\r\nId\tName\r\n1\ta\r\n");
    EXPECT_TRUE(cr.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: t"));
}

// The blank line here has a tab and so splits into cells, yet it is dropped silently. Compare the
// row holding only "5" in ShortAndOneCellRows, which is dropped with an error.
TEST_F(DataTableParse, WhitespaceOnlyContentLineIsSkipped) {
    const TableData t = Parse("c\nId\tName\n1\ta\n \t \n2\tb\n");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(DataTableParse, DuplicateFirstCellKeepsTheFirstRowAndLogs) {
    const TableData t = Parse("c\nId\tName\n7\tfirst\n7\tsecond\n8\tthird\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.Find("7")->at("Name"), "first");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "name:t key:7 line:4"));
}

TEST_F(DataTableParse, ShortAndOneCellRows) {
    const TableData t = Parse("c\nId\tName\tCount\n1\ta\n5\n2\tb\t3\t99\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.Find("1")->at("Count"), "");   // missing trailing cell
    EXPECT_EQ(t.Find("2")->at("Count"), "3");  // extra cells are ignored
    EXPECT_FALSE(t.Contains("5"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "这是一个空行,表:t , 行:4"));
}

// A single cell is a full row when the table has only one field, so the one-cell rule must depend
// on the field count.
TEST_F(DataTableParse, OneColumnTableKeepsOneCellRows) {
    const TableData t = Parse("c\nId\n1\n2\n");
    EXPECT_EQ(t.size(), 2u);
}

// The text starts with a UTF-8 byte order mark, which must not disturb the line count or the
// cells. Both Name columns write to the same cell of the row, so "a" is overwritten by "b".
TEST_F(DataTableParse, FieldNamesAndCellsAreTrimmedAndLaterDuplicateColumnWins) {
    const TableData t = Parse(
        "\xEF\xBB\xBF"
        "c\n Id \tName\tName\n1\t a \t b \n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.fields.front(), "Id");
    EXPECT_EQ(t.Find("1")->at("Name"), "b");
}

TEST_F(DataTableParse, MissingAssetIsAnEmptyTable) {
    EXPECT_TRUE(D2TableMgr::LoadTable("floor", nullptr, 2, 3).empty());
}

TEST_F(DataRowLoad, RowsKeepLoadOrderAndLaterParsedKeyWins) {
    // "1" and "01" are different first cells but the same UnitsID.
    const TableData t = Parse("c\nUnitsID\tPart\n1\tK\n0\tX\n01\tM\n");
    ASSERT_TRUE(D2TableMgr::LoadByTable(RefUnits::cacheMap, t));
    ASSERT_EQ(RefUnits::cacheMap.size(), 2u);
    EXPECT_EQ(RefUnits::cacheMap.At(0)->Part, "M");  // replaced in place
    EXPECT_EQ(RefUnits::cacheMap.At(1)->Part, "X");
    EXPECT_EQ(RefUnits::GetRef(1)->line, 5);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "LoadTable:<units> end !!! cnt:2"));
}

// Pointers obtained from GetRef stay valid across a reload because the existing row object is
// overwritten, not swapped for a new one. Code that keeps such a pointer sees the new values.
TEST_F(DataRowLoad, ReplacedRowKeepsItsAddress) {
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n3\tT\n"));
    const RefUnits* before = RefUnits::GetRef(3);
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n3\tTT\n"));
    EXPECT_EQ(RefUnits::GetRef(3), before);
    EXPECT_EQ(before->Part, "TT");
}

// A bad key cell doesn't discard the row: "abc" reads as 0, so the row is stored under key 0.
// "1.5" and "2.5" are refused because both columns are read as whole numbers, which makes three
// errors with the key.
TEST_F(DataRowLoad, UnparseableAndEmptyCellsReadZeroAndAreReported) {
    const std::string fields =
        "c\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel\n";
    D2TableMgr::LoadByTable(RefFloor::cacheMap, Parse(fields + "abc\t1.5\t2\t2.5\tcrane\t3\tCONTAINER\t4\n"));
    const RefFloor* row = RefFloor::GetRef(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FloorID, 0);
    EXPECT_EQ(row->Factory, 0);
    EXPECT_EQ(row->UnlockTime, 0.0f);
    EXPECT_EQ(row->GrindRate, 2);
    EXPECT_EQ(row->FactoryType, FactoryType::Crane);
    EXPECT_EQ(row->ProductType, LineProductType::Container);
    EXPECT_EQ(Log::Count(LogLevel::Error), 3);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefFloor\"：第3行第FloorID列数据填写错误: abc"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefFloor\"：第3行第Factory列数据填写错误: 1.5"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefFloor\"：第3行第UnlockTime列数据填写错误: 2.5"));

    // A row shorter than the field line: every missing cell reads 0 and is reported.
    Log::Clear();
    // Two of the eight cells are present, which leaves six to report. The row loaded before stays
    // in the map under key 0, as this one has key 4.
    D2TableMgr::LoadByTable(RefFloor::cacheMap, Parse(fields + "4\t1\n"));
    row = RefFloor::GetRef(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GrindRate, 0);
    EXPECT_EQ(row->FactoryType, FactoryType{});
    EXPECT_EQ(row->TipModel, 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 6);
    for (const char* column :
         {"GrindRate", "UnlockTime", "FactoryType", "ProductID", "ProductType", "TipModel"})
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("第3行第") + column + "列数据填写错误: "))
            << column;
}

TEST_F(DataRowLoad, RowsSharingANumberKeyAreReportedAndTheLaterWins) {
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n1\tK\n2\tM\n01\tKK\n"));
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "KK");
    EXPECT_TRUE(
        Log::Contains(LogLevel::Error, "Table units: row 5 has the key of row 3 (01) and replaces it"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // Loading the same table again replaces rows by key without a report.
    Log::Clear();
    // Both keys are already in the map from the previous load. Only a clash inside one table
    // counts as an error, otherwise every reload would flood the log.
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n1\tK\n2\tM\n"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// A lookup that fails returns null and logs, so callers must check the pointer.
TEST_F(DataRowLoad, MissingKeyIsLoggedWithTheTypeName) {
    EXPECT_EQ(RefMap::GetRef(42), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "error RefMap key:42"));
}

// The second fill and reset matter: if a table registered itself just once per process, the first
// reset would work and the second would leave its row behind.
TEST_F(DataRowLoad, RegistryResetEmptiesTheTables) {
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n0\tK\n"));
    ASSERT_EQ(RefUnits::cacheMap.size(), 1u);
    engine::SingletonRegistry::ResetAll();
    EXPECT_TRUE(RefUnits::cacheMap.empty());
    // Filling again after a reset registers the table again.
    D2TableMgr::LoadByTable(RefUnits::cacheMap, Parse("c\nUnitsID\tPart\n0\tK\n"));
    engine::SingletonRegistry::ResetAll();
    EXPECT_TRUE(RefUnits::cacheMap.empty());
}

// Five getters are called on columns the row lacks, and each logs one error and returns its zero
// value; for BoostType that is Boost_x2, a real name. The 7 passed to LoadByLine is the line
// number shown in the message. GetString reports here too, although it accepts an empty cell
// silently.
TEST_F(DataGetters, AbsentColumnLogsTheColumnError) {
    RowMap row{{"Id", "1"}};
    RefProbe probe;
    probe.LoadByLine(row, 7);
    EXPECT_EQ(probe.GetInt("Lv"), 0);
    EXPECT_EQ(probe.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(probe.GetBool("Flag"));
    EXPECT_EQ(probe.GetString("Name"), "");
    EXPECT_EQ(probe.GetEnum<BoostType>("Kind"), BoostType::Boost_x2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 5);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefProbe\"：第7行第Lv列数据填写错误: "));
    RefBase::ClearData();
}

// Runs each text through four getters and checks the value and the number of reports for each.
TEST_F(DataGetters, CellTextTable) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
        bool intError, floatError, boolError;  // reported by the getter
    };
    // Conversion takes the whole cell or nothing. "99999999999" is too large for an int and gives
    // 0, not a clamped value, yet it is a fine float; "1e40" is beyond float range and gives 0 as
    // well. Numbers are not accepted as bools, so "12" is false with a report.
    const Case cases[] = {
        {"", 0, 0, false, true, true, true},  // an empty cell is no number and no bool
        {"12", 12, 12, false, false, false, true},
        {"-3", -3, -3, false, false, false, true},
        {"+4", 4, 4, false, false, false, true},
        {"1.5", 0, 1.5f, false, true, false, true},
        {"2e3", 0, 2000, false, true, false, true},
        {"abc", 0, 0, false, true, true, true},
        {"True", 0, 0, true, true, true, false},
        {"fALSE", 0, 0, false, true, true, false},
        {"inf", 0, 0, false, true, true, true},
        {"nan", 0, 0, false, true, true, true},
        {"1e40", 0, 0, false, true, true, true},
        {"99999999999", 0, 99999999999.0f, false, true, false, true},
        {"0x10", 0, 0, false, true, true, true},
        {"--1", 0, 0, false, true, true, true},
    };
    for (const Case& c : cases) {
        RowMap row{{"V", c.text}};
        RefProbe probe;
        probe.LoadByLine(row, 3);
        const std::string report = std::string("第3行第V列数据填写错误: ") + c.text;
        // The lambdas capture probe and c by reference, so they may only run inside this pass of
        // the loop. GetString expects no error for any text, even the empty one.
        const struct {
            std::function<bool()> read;
            bool error;
            const char* getter;
        } reads[] = {
            {[&] { return probe.GetInt("V") == c.asInt; }, c.intError, "GetInt"},
            {[&] { return probe.GetFloat("V") == c.asFloat; }, c.floatError, "GetFloat"},
            {[&] { return probe.GetBool("V") == c.asBool; }, c.boolError, "GetBool"},
            {[&] { return probe.GetString("V") == c.text; }, false, "GetString"},
        };
        for (const auto& r : reads) {
            // Clearing before each read ties the count below to one getter; without it the reports
            // of earlier getters would add up.
            Log::Clear();
            EXPECT_TRUE(r.read()) << r.getter << " " << c.text;
            EXPECT_EQ(Log::Count(LogLevel::Error), r.error ? 1 : 0) << r.getter << " " << c.text;
            if (r.error) {
                EXPECT_TRUE(Log::Contains(LogLevel::Error, report)) << r.getter << " " << c.text;
            }
        }
        RefBase::ClearData();
    }
}

// Column A matches Boost_x10 despite its case. B, C and D each add one report, which gives the
// total of 3. An empty cell gets the general column message, while an unknown name gets one that
// names the field and the enum.
TEST_F(DataGetters, EnumNamesIgnoreCaseAndUnknownNamesGiveZero) {
    RowMap row{{"A", "boost_X10"}, {"B", ""}, {"C", "Boost_x3"}, {"D", "3"}};
    RefProbe probe;
    probe.LoadByLine(row, 3);
    EXPECT_EQ(probe.GetEnum<BoostType>("A"), BoostType::Boost_x10);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    // An empty cell is the 0 value, reported.
    EXPECT_EQ(probe.GetEnum<BoostType>("B"), BoostType::Boost_x2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefProbe\"：第3行第B列数据填写错误: "));
    EXPECT_EQ(probe.GetEnum<BoostType>("C"), BoostType::Boost_x2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "字段名C:填写错误 BoostType枚举不存在Boost_x3这个值, 将返回一个默认值"));
    // Numbers are not names.
    EXPECT_EQ(probe.GetEnum<BoostType>("D"), BoostType::Boost_x2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 3);
    RefBase::ClearData();
}

// A value without a name prints as its number, so EnumName never comes back empty for it.
// TryParseEnum signals an unknown name by its return value.
TEST_F(DataGetters, EnumNamesRoundTrip) {
    EXPECT_EQ(EnumName(MissionType::ReachFloorAny), "ReachFloorAny");
    EXPECT_EQ(EnumName(MissionType::Spend), "Spend");
    EXPECT_EQ(EnumName(FactoryType{}), "0");  // 0 has no name
    TipGuildShowType show{};
    EXPECT_TRUE(TryParseEnum("RANDOM", show));
    EXPECT_EQ(show, TipGuildShowType::Random);
    EXPECT_FALSE(TryParseEnum("Single", show));
    EXPECT_EQ(EnumTypeName<ProfitType>(), "ProfitType");
}
