// Damaged tables, every kind of damage in every one of the sixteen tables, in
// a content folder like the one a player's copy of the game reads: each is
// reported naming the table, the damaged line is skipped, the other tables
// load whole, and a required table left without rows stops start-up with one
// clear error instead of a game without factories.
//
//   DataDamage ......... each damage x each table, through RefDataMgr::LoadAllNow
//   DataDamageBoot ..... the whole start-up on a damaged content folder, and the
//                        simulator run with QUAYSIDE_CONTENT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/data/RefDataMgr.h"
#include "support/TestEnv.h"

using engine::Log;
using engine::LogLevel;

namespace {

// name is both the file stem under refdata and the word that follows "Table" in the loader's
// reports, while typeName appears in the reports of the getters, so a test has to pick the one
// that fits the message it expects.
struct Table {
    const char* name;
    const char* typeName;  // the row type, as getters name it in messages
    bool required;         // the game cannot start without its rows
};

// The flags must agree with what RefDataMgr demands: nine tables are marked required, and for each
// of them the tests expect Complete() to turn false once its rows are gone. The names must match
// those of RefDataMgr::Tables() too, because row counts are looked up with at(), which throws on
// an unknown name.
const Table kTables[] = {
    {"floor", "RefFloor", true},
    {"product", "RefProduct", false},
    {"units", "RefUnits", true},
    {"world", "RefWorld", true},
    {"map", "RefMap", true},
    {"ceo", "RefCEO", true},
    {"ceoskill", "RefCEOSkill", true},
    {"boost", "RefBoost", true},
    {"shop", "RefShop", false},
    {"mission", "RefMission", false},
    {"spin", "RefSpin", false},
    {"upgrade", "RefUpgrade", true},
    {"language", "RefLanguage", true},
    {"tipgift", "RefTipGift", false},
    {"tipguide", "RefTipGuide", false},
    {"achievement", "RefAchievement", false},
};

// Binary mode keeps NUL bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty string and no error, so callers that depend on the content assert on it.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary that dies at the end of the statement, which flushes and closes the
// file. A load on the next line therefore sees the whole new text.
void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The shipped text of a table split at line feeds; [0] caption, [1] fields, [2] the first row.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Empty cells are kept, since their position decides the column: "a", tab, tab, "b" gives three
// cells, and an empty line gives one empty cell. Join() with a tab turns the result back into the
// same line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

// The separator goes before each part except the first, so nothing trails the last one. Callers
// that write a file add the final line feed themselves.
std::string Join(const std::vector<std::string>& parts, char sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, sep) : "") + parts[i];
    return out;
}

// The table's text with cell `column` of its first row replaced by `cell`.
std::string WithFirstRowCell(const std::string& text, size_t column, const std::string& cell) {
    std::vector<std::string> lines = Lines(text);
    // The text needs at least three lines and its first row more than `column` cells. SetUp()
    // asserts the line count of each shipped table, and the tests pass columns 0 and 1.
    std::vector<std::string> cells = Cells(lines[2]);
    cells[column] = cell;
    lines[2] = Join(cells, '\t');
    return Join(lines, '\n') + "\n";
}

// apply is a plain function pointer, so the lambdas in the list below can capture nothing and work
// from the text alone. A report holds the mark {1} where the loader prints the name of the table's
// second field, which differs from table to table.
struct Damage {
    const char* what;
    // The damaged text of a table.
    std::string (*apply)(const std::string& text);
    // What the report says (after "Table <name>: " for line damage); "" when
    // the table is reported as having no rows.
    const char* report;
    bool dropsFirstRow;  // false: the whole table is lost
};

// Lines, columns and bytes are counted from 1 in the reports. 1 << 20 gives the 1048576 bytes of
// the long cell. In "ab\xC3\x28" the byte C3 opens a two-byte sequence that 28 cannot continue,
// hence byte 3. The NUL cell passes its length 3 explicitly, because a bare literal would end
// after "a".
const Damage kDamages[] = {
    {"an empty file", [](const std::string&) { return std::string(); }, "", false},
    {"only the header lines",
     [](const std::string& t) {
         // With caption and field names intact the file is well formed and merely has zero rows,
         // which must be reported just like a file of zero bytes.
         const auto lines = Lines(t);
         return lines[0] + "\n" + lines[1] + "\n";
     },
     "", false},
    {"a 1 MB cell", [](const std::string& t) { return WithFirstRowCell(t, 1, std::string(1 << 20, 'x')); },
     "line 3, column {1}: a cell of 1048576 bytes (at most 8192); the line is skipped", true},
    {"invalid UTF-8", [](const std::string& t) { return WithFirstRowCell(t, 1, "ab\xC3\x28"); },
     "line 3, column {1}: invalid UTF-8 at byte 3 of the cell; the line is skipped", true},
    {"a NUL byte", [](const std::string& t) { return WithFirstRowCell(t, 1, std::string("a\0b", 3)); },
     "line 3, column {1}: a NUL byte at byte 2 of the cell; the line is skipped", true},
};

// Works on a temporary content folder that holds just the refdata tables, with the resource root
// pointed at it, so tests can overwrite files without touching the shipped ones. m_shipped keeps
// the sound texts for putting a file back after each case.
class DataDamage : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // The old root has to be taken before SetRoot() below replaces it: the shipped tables are
        // read from it and TearDown() returns to it.
        m_oldRoot = engine::Resources::Root();
        m_dir = engine::DataDir::MakeTemporary("quayside-damage-");
        ASSERT_FALSE(m_dir.empty());
        std::filesystem::create_directories(m_dir / "refdata");
        for (const Table& t : kTables) {
            m_shipped[t.name] = ReadAll(m_oldRoot / "refdata" / (std::string(t.name) + ".txt"));
            // Three lines are the caption, the field names and one row. The helpers index lines[1]
            // and lines[2] without a check of their own and rely on this one.
            ASSERT_GE(Lines(m_shipped[t.name]).size(), 3u) << t.name;
            WriteAll(m_dir / "refdata" / (std::string(t.name) + ".txt"), m_shipped[t.name]);
        }
        engine::Resources::SetRoot(m_dir);
    }
    void TearDown() override {
        // The root goes back before the folder is deleted, so it does not point at a missing
        // directory while the base class tears down.
        engine::Resources::SetRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
        FreshProcess::TearDown();
    }
    // Rows of each table as loaded, by asset name.
    static std::map<std::string, size_t> RowCounts() {
        // The counts are copied out at the moment of the call, so a map taken after the sound load
        // stays valid for comparison after later reloads.
        std::map<std::string, size_t> rows;
        for (const auto& load : RefDataMgr::Tables()) rows[load.name] = load.rows();
        return rows;
    }

    std::filesystem::path m_dir, m_oldRoot;
    std::map<std::string, std::string> m_shipped;
};

TEST_F(DataDamage, EachDamageInEachTableIsReportedTheSameWay) {
    // The sound load is the yardstick for all that follows. If it already logged errors or was
    // incomplete, the comparisons below would prove nothing, hence the asserts.
    RefDataMgr::LoadAllNow();
    ASSERT_TRUE(RefDataMgr::Instance().Complete());
    ASSERT_EQ(Log::Count(LogLevel::Error), 0);
    const std::map<std::string, size_t> sound = RowCounts();

    for (const Damage& d : kDamages) {
        for (const Table& t : kTables) {
            SCOPED_TRACE(std::string(t.name) + " with " + d.what);
            const std::string& shipped = m_shipped[t.name];
            const std::string file = (m_dir / "refdata" / (std::string(t.name) + ".txt")).string();
            // The order matters here. The log is cleared after Shutdown(), so it holds just the
            // messages of the load that follows, and the file is put back right after that load,
            // so the next round again has a single damaged table.
            WriteAll(file, d.apply(shipped));
            GameApp::Shutdown();
            Log::Clear();
            RefDataMgr::LoadAllNow();
            WriteAll(file, shipped);

            const std::map<std::string, size_t> rows = RowCounts();
            // A table of 12 rows is expected to keep 11 after line damage and 0 after losing the
            // whole file. A table with a single row reaches 0 either way, which is why the checks
            // below ask for expected == 0 and not for the kind of damage.
            const size_t expected = d.dropsFirstRow ? sound.at(t.name) - 1 : 0;
            EXPECT_EQ(rows.at(t.name), expected);
            for (const Table& other : kTables) {
                // The std::string on one side makes this compare the characters; two const char*
                // would compare addresses.
                if (other.name != std::string(t.name)) {
                    EXPECT_EQ(rows.at(other.name), sound.at(other.name)) << other.name;
                }
            }

            if (*d.report) {
                // Cell 1 of the field line is the name of the column that WithFirstRowCell()
                // damaged. It takes the place of the three characters {1} in the expected report.
                const std::string column = Cells(Lines(shipped)[1])[1];
                std::string report = d.report;
                report.replace(report.find("{1}"), 3, column);
                EXPECT_TRUE(Log::Contains(LogLevel::Error, "Table " + std::string(t.name) + ": " + report));
            }
            if (expected == 0) {
                EXPECT_TRUE(Log::Contains(LogLevel::Error, "Table " + std::string(t.name) + " has no rows"));
            }
            // Both conditions are needed: a required table that lost one of several rows still
            // lets the game start, and so does an optional table with none. The second check below
            // works in both directions, so the start-up error must also be absent when nothing
            // stops.
            const bool stops = t.required && expected == 0;
            EXPECT_EQ(RefDataMgr::Instance().Complete(), !stops);
            EXPECT_EQ(Log::Contains(LogLevel::Error, "The game cannot start: the table " +
                                                         std::string(t.name) + " must have rows"),
                      stops);
        }
    }
}

// An empty key cell: the number keys are reported by the getter of the key
// column, the text key of the language table by the loader.
TEST_F(DataDamage, AnEmptyKeyIsReportedInEveryTable) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        const std::string& shipped = m_shipped[t.name];
        // The first field is the key column, and both possible messages name it by its field name.
        const std::string keyColumn = Cells(Lines(shipped)[1])[0];
        const std::string file = (m_dir / "refdata" / (std::string(t.name) + ".txt")).string();
        WriteAll(file, WithFirstRowCell(shipped, 0, ""));
        GameApp::Shutdown();
        Log::Clear();
        RefDataMgr::LoadAllNow();
        WriteAll(file, shipped);
        const std::string byGetter =
            "表\"" + std::string(t.typeName) + "\"：第3行第" + keyColumn + "列数据填写错误: ";
        const std::string byLoader = std::string(t.typeName) + " row 3 has an empty key " + keyColumn;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, byGetter) || Log::Contains(LogLevel::Error, byLoader));
    }
}

// Empty cells in the CEO table once gave negative hiring costs without a word.
TEST_F(DataDamage, EmptyNumberCellsOfTheCeoTableAreReported) {
    const std::string& shipped = m_shipped["ceo"];
    std::vector<std::string> lines = Lines(shipped);
    const std::vector<std::string> fields = Cells(lines[1]);
    for (const char* column : {"Cost", "Probability", "BuildingID"}) {
        // The columns are found by field name, so reordering the table does not break the test. A
        // name that is not there gives at == fields.size(), which the assert below turns into a
        // failure.
        const size_t at = std::find(fields.begin(), fields.end(), column) - fields.begin();
        ASSERT_LT(at, fields.size()) << column;
        for (size_t row = 2; row < lines.size(); ++row) {
            std::vector<std::string> cells = Cells(lines[row]);
            // A row that ends before this column has no cell to blank and stays as it is; the
            // error is still expected for it further down.
            if (at < cells.size()) cells[at] = "";
            lines[row] = Join(cells, '\t');
        }
    }
    WriteAll(m_dir / "refdata" / "ceo.txt", Join(lines, '\n') + "\n");
    RefDataMgr::LoadAllNow();
    for (size_t row = 3; row < lines.size() + 1; ++row)
        for (const char* column : {"Cost", "Probability", "BuildingID"})
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "表\"RefCEO\"：第" + std::to_string(row) + "行第" +
                                                           column + "列数据填写错误: "))
                << column << " row " << row;
    EXPECT_TRUE(RefDataMgr::Instance().Complete());  // reported, not fatal
}

TEST_F(DataDamage, FilesTheParserRefusesWhole) {
    // In the UTF-16 case FF FE is the byte order mark, and the explicit lengths carry the NUL
    // bytes into the string. 300 letters followed by 300 tabs make one long cell and 300 empty
    // ones, so 301 columns. In "Fac\xFFtory" the escape ends at the t, which is no hex digit, and
    // FF is byte 4 of the cell.
    const struct {
        const char* what;
        std::string text;
        const char* report;
    } cases[] = {
        {"UTF-16", std::string("\xFF\xFE", 2) + std::string("c\0\n\0", 4), "the file is UTF-16 text"},
        {"too many columns", "c\n" + std::string(300, 'F') + std::string(300, '\t') + "\n1\n",
         "the field line has 301 columns (at most 256)"},
        {"a damaged field line", "c\nFloorID\tFac\xFFtory\n1\t2\n",
         "line 2, column number 2: invalid UTF-8 at byte 4 of the cell; the table is not read"},
    };
    for (const auto& c : cases) {
        Log::Clear();
        WriteAll(m_dir / "refdata" / "floor.txt", c.text);
        RefDataMgr::LoadAllNow();
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("Table floor: ") + c.report)) << c.what;
        // floor is a required table, so refusing its file as a whole has to leave the data
        // incomplete.
        EXPECT_FALSE(RefDataMgr::Instance().Complete()) << c.what;
        GameApp::Shutdown();
    }
}

TEST_F(DataDamage, ManyDamagedLinesAreReportedTwentyInFullThenCounted) {
    // Every row of the language table with a NUL byte.
    std::vector<std::string> lines = Lines(m_shipped["language"]);
    // The damage is added as an extra cell at the end of each row, so the existing cells stay as
    // shipped. The length 3 covers the tab, the x and the NUL.
    for (size_t i = 2; i < lines.size(); ++i) lines[i] += std::string("\tx\0", 3);
    WriteAll(m_dir / "refdata" / "language.txt", Join(lines, '\n') + "\n");
    RefDataMgr::LoadAllNow();
    int full = 0;
    // rfind with position 0 tests for a prefix, and each match adds 1. The closing summary is not
    // counted, because a number follows "Table language: " there and not the word "line".
    for (const auto& e : Log::Entries()) full += e.text.rfind("Table language: line ", 0) == 0;
    EXPECT_EQ(full, 20);
    // The two header lines and the twenty full reports are taken off: 500 lines would leave 478.
    // The sum needs a table of more than 20 rows, as the shipped language table must have.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Table language: " + std::to_string(lines.size() - 2 - 20) +
                                                   " more damaged lines not shown"));
}

// ---------------------------------------------------------------- start-up

class DataDamageBoot : public GameHarness {
protected:
    // Copies the whole content folder, since a full start-up is run on it and not just the table
    // loader. The root is left alone here, so a test can first make a sound run and then switch to
    // m_content.
    void SetUp() override {
        GameHarness::SetUp();
        m_oldRoot = engine::Resources::Root();
        m_content = TempDir();
        ASSERT_FALSE(m_content.empty());
        std::filesystem::copy(m_oldRoot, m_content, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // The root, the template cache and the application state are reached through static calls
        // and outlive the fixture. They are put back so that a quit request or a template from the
        // damaged folder does not carry over into the next test.
        engine::Resources::SetRoot(m_oldRoot);
        engine::Template::ClearCache();
        engine::Application::Reset();
        std::filesystem::remove_all(m_content);
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir);
        GameHarness::TearDown();
    }
    // Changes the copy in m_content, so it has to run before the start-up that is meant to see the
    // damage.
    void HeaderOnly(const std::string& table) {
        const auto path = m_content / "refdata" / (table + ".txt");
        const auto lines = Lines(ReadAll(path));
        WriteAll(path, lines[0] + "\n" + lines[1] + "\n");
    }
    std::filesystem::path m_oldRoot, m_content;
};

TEST_F(DataDamageBoot, AnEmptyFloorTableStopsStartUpAndLeavesTheSaveAlone) {
    // A player's save from an earlier, sound run.
    const auto data = TempDir();
    Boot(data);
    Run(1.0);
    // Losing focus, quitting and shutting down end the sound run completely before its save is
    // read as the reference.
    GameApp::FocusChanged(false);
    GameApp::Quit();
    GameApp::Shutdown();
    const std::string saved = ReadAll(data / "prefs.dat");
    // ReadAll() gives "" for a missing file, so without this check the final comparison could pass
    // with no save at all on either side.
    ASSERT_FALSE(saved.empty());

    HeaderOnly("floor");
    engine::Resources::SetRoot(m_content);
    Log::Clear();
    BootOptions options;
    options.dataDir = data;
    GameApp::Boot(options);
    // 100 frames of 1/30 s are a little over 3 seconds of game time, during which the game must
    // stay in Loading and not start late.
    for (int i = 0; i < 100; ++i) GameApp::Frame(1.0f / 30.0f);
    EXPECT_FALSE(GameApp::Started());
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Table floor has no rows"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "The game cannot start: the table floor must have rows. Content "
                              "folder: " +
                                  m_content.string()));
    // The same closing steps as after the sound run, so a save written on losing focus or on
    // quitting would show up in the byte comparison below.
    GameApp::FocusChanged(false);
    GameApp::Quit();
    GameApp::Shutdown();
    EXPECT_EQ(ReadAll(data / "prefs.dat"), saved);
    std::filesystem::remove_all(data);
}

// The simulator run the way a player or a script runs it, with the content folder chosen by QUAYSIDE_CONTENT.
TEST_F(DataDamageBoot, SimulatorOnADamagedContentFolder) {
    const struct {
        const char* table;
        bool starts;
        const char* says;
    } cases[] = {
        {"floor", false, "The game cannot start: the table floor must have rows"},
        {"world", false, "The game cannot start: the table world must have rows"},
        {"mission", true, "Table mission has no rows"},  // not read yet: reported, not fatal
    };
    for (const auto& c : cases) {
        // Each case gets its own fresh copy, so the damage of one does not add to the next. The
        // error output and the data folder lie inside it and go with it at the end.
        const auto content = TempDir();
        std::filesystem::copy(m_oldRoot, content, std::filesystem::copy_options::recursive);
        const auto path = content / "refdata" / (std::string(c.table) + ".txt");
        const auto lines = Lines(ReadAll(path));
        WriteAll(path, lines[0] + "\n" + lines[1] + "\n");
        const auto err = content / "stderr.txt";
        // The assignment in front of the command sets the variable for the simulator alone and
        // leaves the test process unchanged. Standard output is thrown away, and the error output
        // goes to a file to be searched afterwards.
        const std::string command = "QUAYSIDE_CONTENT=" + content.string() + " " + QS_SIM_EXE +
                                    " --quiet --seconds 1 --data-dir " + (content / "data").string() +
                                    " >/dev/null 2>" + err.string();
        const int status = std::system(command.c_str());
        const std::string stderrText = ReadAll(err);
        // A status other than 0 would also come from a simulator that could not be run at all. The
        // text check that follows ties the failure to the table named in the case.
        EXPECT_EQ(status == 0, c.starts) << c.table << ": " << stderrText;
        EXPECT_NE(stderrText.find(c.says), std::string::npos) << c.table << ": " << stderrText;
        if (!c.starts) {
            EXPECT_NE(stderrText.find("Content folder: " + content.string()), std::string::npos) << c.table;
        }
        std::filesystem::remove_all(content);
    }
}

}  // namespace
