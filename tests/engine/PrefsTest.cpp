// Preference store: typed values, the file format, recovery from damaged
// files, and a crash or I/O error at every step of a flush.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/FileSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/FakeFileSystem.h"

using namespace engine;

namespace {

// Exists only inside the fake file system, whose files are keyed by full path, such as
// "/data/prefs.dat". Tests that use the real disk make their own folders.
const std::filesystem::path kDir = "/data";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
    }
    // A new, empty disk for each test, as gtest builds a new fixture object every time. Tests that
    // loop over cases make a disk per round instead.
    FakeFileSystem fs;

    // The store's values as "key=value" lines, to compare whole contents.
    static std::string Dump(const PreferenceStore& s) {
        std::string out;
        // Keys come back sorted, so two stores with equal contents give equal text whatever order
        // the values were set in.
        for (const auto& k : s.Keys()) {
            out += k + "=";
            // The letter before the value keeps types apart: the number 1 gives "Gold=i1" and the
            // text "1" gives "Gold=s1".
            switch (s.TypeOf(k)) {
                case PrefType::Int:
                    out += "i" + std::to_string(s.GetInt(k));
                    break;
                case PrefType::Float:
                    // std::to_string keeps six decimals, enough for the quarter steps that Fill
                    // uses but not for telling close floats apart.
                    out += "f" + std::to_string(s.GetFloat(k));
                    break;
                case PrefType::String:
                    out += "s" + s.GetString(k);
                    break;
                case PrefType::None:
                    break;
            }
            out += "\n";
        }
        return out;
    }
    // Each generation changes every key it touches, so a mix of two saves matches neither dump.
    // Generation 1 has Gold 1, Volume 0.25 and OnlyInOld 7; generation 2 has Gold 2, Volume 0.5
    // and no OnlyInOld, so lost deletions show up as well.
    void Fill(PreferenceStore& s, int generation) {
        s.SetInt("Gold", generation);
        s.SetString("JsonSave", "{\"gen\":" + std::to_string(generation) + "}");
        s.SetFloat("Volume", 0.25f * generation);
        if (generation == 2)
            s.DeleteKey("OnlyInOld");
        else
            s.SetInt("OnlyInOld", 7);
    }
};

}  // namespace

TEST_F(PrefsTest, MemoryStoreKeepsTypedValues) {
    MemoryPreferenceStore s;
    s.SetInt("i", -5);
    s.SetFloat("f", 1.5f);
    s.SetString("s", "text");
    EXPECT_EQ(s.GetInt("i"), -5);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.5f);
    EXPECT_EQ(s.GetString("s"), "text");
    // The wrong getter reads the default, like an absent key.
    EXPECT_EQ(s.GetInt("s", 9), 9);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    // No conversion between numbers either: "i" holds the integer -5, yet GetFloat answers the
    // default 2.
    EXPECT_FLOAT_EQ(s.GetFloat("i", 2), 2);
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_EQ(s.TypeOf("f"), PrefType::Float);
    s.SetString("i", "now text");  // a key may change type
    EXPECT_EQ(s.TypeOf("i"), PrefType::String);
    // Sorted by name, though "i" was set before "f". Dump relies on this order.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"f", "i", "s"}));
    s.DeleteKey("f");
    EXPECT_FALSE(s.HasKey("f"));
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    // Memory has no file to write, but Flush still answers true, so callers need not know which
    // kind of store they hold.
    EXPECT_TRUE(s.Flush());
}

TEST_F(PrefsTest, GlobalAccessorDefaultsToMemoryAndCanBeReplaced) {
    // The accessor is shared by the whole process, so the store found here is taken out and put
    // back on the last line; otherwise later tests would run on this test's store.
    auto saved = Prefs::Release();
    Prefs::Get().SetInt("x", 1);
    auto mine = std::make_unique<MemoryPreferenceStore>();
    MemoryPreferenceStore* raw = mine.get();
    Prefs::Set(std::move(mine));
    // Moving the unique_ptr hands over ownership without moving the object, so raw still names it.
    // It stays usable until back is destroyed.
    EXPECT_EQ(&Prefs::Get(), raw);
    // Set replaces the default store and carries nothing over from it, so "x" is gone.
    EXPECT_FALSE(Prefs::Get().HasKey("x"));
    auto back = Prefs::Release();
    EXPECT_EQ(back.get(), raw);
    EXPECT_FALSE(Prefs::Get().HasKey("x"));  // a fresh default store
    Prefs::Set(std::move(saved));
}

TEST_F(PrefsTest, EncodeDecodeRoundTripsAwkwardValues) {
    // The comparison below is exact, so 1e-30 and one third need enough digits to come back as the
    // same float. "bytes" gives its length because it holds a NUL that would otherwise end the
    // string early, and one key is not valid UTF-8, so keys need the same escaping as values.
    std::map<std::string, PrefValue> values = {
        {"max", std::numeric_limits<int32_t>::max()},
        {"min", std::numeric_limits<int32_t>::min()},
        {"tiny", 1e-30f},
        {"third", 1.0f / 3.0f},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"thai", std::string("\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5")},
        {"bytes", std::string("\xFF\xFE\0x", 4)},
        {std::string("\xC3\x28", 2), std::string("bad key")},
        {"", std::string("")},
        {"lines", std::string("a\nb\t\"c\"\\")},
    };
    std::map<std::string, PrefValue> back;
    std::string error;
    ASSERT_TRUE(FilePreferenceStore::Decode(FilePreferenceStore::Encode(values), back, error)) << error;
    // Compares the variants, so a value that came back as another type would fail even if it
    // looked the same.
    EXPECT_EQ(back, values);

    // Tested apart because NaN is not equal to itself: inside the map above it would make the
    // comparison fail even after a perfect round trip.
    std::map<std::string, PrefValue> nan = {{"nan", std::numeric_limits<float>::quiet_NaN()}};
    ASSERT_TRUE(FilePreferenceStore::Decode(FilePreferenceStore::Encode(nan), back, error));
    EXPECT_TRUE(std::isnan(std::get<float>(back["nan"])));
}

TEST_F(PrefsTest, DecodeRejectsDamagedFilesWithTheReason) {
    const std::string good = FilePreferenceStore::Encode({{"Gold", std::string("123")}, {"Level", 4}});
    const size_t eol = good.find('\n');
    std::string flipped = good;
    // Changes one bit inside the body and leaves the length alone, so the header still parses and
    // only the checksum can tell.
    flipped[flipped.size() - 5] ^= 0x01;
    std::string newer = good;
    // The first " 1 " is the version field that follows the magic word. Length and checksum stay
    // right, so the version alone causes the refusal.
    newer.replace(newer.find(" 1 "), 3, " 2 ");
    const std::string badBody = "{\"k\":[\"i\",\"notanumber\"]}\n";
    // A header built by hand for a body that holds text where an integer belongs. Magic, version,
    // byte count and checksum are all correct, so decoding gets as far as the entry itself and
    // must fail there.
    const std::string badEntry =
        std::string(FilePreferenceStore::kMagic) + " 1 " + std::to_string(badBody.size()) + " " +
        [&] {
            // Sixteen hex digits and the closing NUL.
            char buf[17];
            std::snprintf(buf, sizeof buf, "%016llx",
                          static_cast<unsigned long long>(FilePreferenceStore::Checksum(badBody)));
            return std::string(buf);
        }() +
        "\n" + badBody;
    struct Case {
        std::string text;
        const char* reason;
    };
    // The cuts fall in different places: eol - 3 is inside the header line, size - 1 loses one
    // byte of the body, and eol + 1 keeps the full header with no body at all, hence "0 of". A
    // byte too many is refused as well.
    const Case cases[] = {
        {"", "empty"},
        {"hello world\n{}", "bad magic"},
        {good.substr(0, eol - 3), "truncated inside the header"},
        {good.substr(0, good.size() - 1), "truncated"},
        {good.substr(0, eol + 1), "truncated: 0 of"},
        {good + "x", "unexpected bytes"},
        {flipped, "checksum mismatch"},
        {newer, "newer than this build"},
        {badEntry, "malformed entry \"k\""},
    };
    for (const Case& c : cases) {
        std::map<std::string, PrefValue> values;
        std::string error;
        EXPECT_FALSE(FilePreferenceStore::Decode(c.text, values, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
        // A failed decode hands out no values, even when the fault lies in an entry and the header
        // was fine.
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(PrefsTest, FirstRunStartsFreshAndWritesNothingUntilFlush) {
    FilePreferenceStore s(kDir, &fs);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Fresh);
    // Having neither file is the normal first start, not an error. A missing prefs.dat beside an
    // existing backup is treated differently and does get logged.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    s.SetInt("a", 1);
    EXPECT_FALSE(fs.Has("prefs.dat"));
    ASSERT_TRUE(s.Flush());
    EXPECT_TRUE(fs.Has("prefs.dat"));
    EXPECT_FALSE(fs.Has("prefs.dat.tmp"));
    EXPECT_FALSE(fs.Has("prefs.dat.bak"));  // nothing to back up the first time
    EXPECT_FALSE(s.dirty());
    // The first three steps come from opening, the rest from the flush. The temporary is synced
    // before the rename, so prefs.dat never names data that has not reached the disk; the folder
    // sync then makes the rename itself last. The read of prefs.dat looks for a save worth keeping
    // as the backup, and here there is none.
    EXPECT_EQ(fs.trace, (std::vector<std::string>{"mkdir", "read prefs.dat", "read prefs.dat.bak", "mkdir",
                                                  "write prefs.dat.tmp", "sync prefs.dat.tmp",
                                                  "read prefs.dat", "rename prefs.dat.tmp", "syncdir"}));
    const int before = fs.ops;
    EXPECT_TRUE(s.Flush());  // nothing changed: no I/O
    s.SetInt("a", 1);        // same value: still nothing to write
    EXPECT_TRUE(s.Flush());
    // Setting a value to what it already is leaves the store clean, so frequent saving of
    // unchanged data costs no disk access.
    EXPECT_EQ(fs.ops, before);
}

TEST_F(PrefsTest, SecondFlushKeepsThePreviousFileAsTheBackup) {
    {
        FilePreferenceStore s(kDir, &fs);
        Fill(s, 1);
        ASSERT_TRUE(s.Flush());
        Fill(s, 2);
        ASSERT_TRUE(s.Flush());
    }
    std::map<std::string, PrefValue> backup;
    std::string error;
    // Decodes the backup directly, since a store opened here would read prefs.dat and never show
    // what the backup holds.
    ASSERT_TRUE(FilePreferenceStore::Decode(fs.Data("prefs.dat.bak"), backup, error)) << error;
    EXPECT_EQ(std::get<int32_t>(backup["Gold"]), 1);
    FilePreferenceStore again(kDir, &fs);
    EXPECT_EQ(again.source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(again.GetInt("Gold"), 2);
    // The deletion reached the file; had only set values been saved, the key would return from
    // generation 1.
    EXPECT_FALSE(again.HasKey("OnlyInOld"));
}

TEST_F(PrefsTest, DamagedMainFileFallsBackToTheBackupWhichIsNeverOverwrittenWithGarbage) {
    {
        FilePreferenceStore s(kDir, &fs);
        Fill(s, 1);
        ASSERT_TRUE(s.Flush());
        Fill(s, 2);
        ASSERT_TRUE(s.Flush());
    }
    const std::string goodBackup = fs.Data("prefs.dat.bak");
    // The header still promises the full length, so the lost ten bytes are noticed as a
    // truncation.
    fs.Data("prefs.dat").resize(fs.Data("prefs.dat").size() - 10);  // truncated

    FilePreferenceStore s(kDir, &fs);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "prefs.dat is bad: truncated"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "reading the backup"));
    EXPECT_EQ(s.GetInt("Gold"), 1);
    // The next flush repairs prefs.dat and leaves the good backup alone.
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.Flush());
    // Normally a flush turns the current prefs.dat into the backup. A damaged one must not take
    // that path, or the only good copy would be lost.
    EXPECT_EQ(fs.Data("prefs.dat.bak"), goodBackup);
    Log::Clear();
    FilePreferenceStore repaired(kDir, &fs);
    EXPECT_EQ(repaired.source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(repaired.GetInt("Gold"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, BothFilesBadOrMissingMainGiveEmptyOrBackupWithoutCrashing) {
    fs.Data("prefs.dat") = "garbage";
    // The header promises 5 bytes but only 3 follow, so the backup fails as well and the store has
    // nothing to fall back on.
    fs.Data("prefs.dat.bak") = std::string(FilePreferenceStore::kMagic) + " 1 5 0000000000000000\n{}\n";
    {
        FilePreferenceStore s(kDir, &fs);
        EXPECT_EQ(s.source(), FilePreferenceStore::Source::Empty);
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad magic"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "starting with empty preferences"));
        // Clean, although the files are bad: until the game sets something there is nothing to
        // save, so the damaged bytes stay on disk. After opening from the backup it is the other
        // way round and the store starts dirty.
        EXPECT_FALSE(s.dirty());
    }
    EXPECT_EQ(fs.Data("prefs.dat"), "garbage");  // nothing was written by opening

    FakeFileSystem onlyBackup;
    {
        FilePreferenceStore s(kDir, &onlyBackup);
        s.SetString("k", "v");
        ASSERT_TRUE(s.Flush());
    }
    // Moves the good save into the backup's place by editing the fake disk directly, leaving a
    // folder that has a backup but no prefs.dat.
    onlyBackup.files["/data/prefs.dat.bak"] = onlyBackup.files["/data/prefs.dat"];
    onlyBackup.files.erase("/data/prefs.dat");
    Log::Clear();
    FilePreferenceStore s(kDir, &onlyBackup);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
    // With a backup present, the absence of prefs.dat means something went wrong, so it is logged
    // as an error even though play goes on.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "prefs.dat is missing"));
    EXPECT_EQ(s.GetString("k"), "v");
}

// Kill the process after each step of a flush (optionally with a power cut
// that tears unsynced data) and reopen: the values are the complete old set
// or the complete new set, never a mix, never the older backup, never lost.
namespace {
// Leaves generation 1 in prefs.dat and an older variant in prefs.dat.bak.
void WriteOldGeneration(FakeFileSystem& disk, const std::function<void(PreferenceStore&, int)>& fill) {
    FilePreferenceStore s(kDir, &disk);
    fill(s, 1);
    // Marks the older variant. It ends up only in the backup, so a store that wrongly fell back to
    // it would show a Scratch line that neither expected dump has.
    s.SetString("Scratch", "older");
    ASSERT_TRUE(s.Flush());
    s.DeleteKey("Scratch");
    // The second flush pushes the file with Scratch into the backup and leaves clean generation 1
    // as prefs.dat. A failing ASSERT only leaves this helper; the calling test runs on.
    ASSERT_TRUE(s.Flush());
}
}  // namespace

// Runs the same flush again and again on a new disk, stopping it one step later each time, once
// with a plain kill and once with a power cut.
TEST_F(PrefsTest, CrashAtEveryStepOfFlushLeavesOldOrNewContents) {
    auto fill = [this](PreferenceStore& s, int g) { Fill(s, g); };
    std::string oldDump, newDump;
    int stepsOfFlush = 0;
    {
        FakeFileSystem probe;
        WriteOldGeneration(probe, fill);
        FilePreferenceStore s(kDir, &probe);
        oldDump = Dump(s);
        Fill(s, 2);
        newDump = Dump(s);
        // Taken after the store was opened, so only the steps of the flush itself are counted and
        // not the reads of opening.
        const int before = probe.ops;
        ASSERT_TRUE(s.Flush());
        stepsOfFlush = probe.ops - before;
    }
    // If both dumps were equal, the check for old or new contents would pass whatever was on the
    // disk.
    ASSERT_NE(oldDump, newDump);
    // Keeps the loop below from becoming empty of meaning should the flush find nothing to write
    // and stop early.
    ASSERT_GE(stepsOfFlush, 8);

    for (bool powerCut : {false, true}) {
        // The upper bound is included: there the crash comes only after the flush has finished,
        // and then the new contents must be found.
        for (int step = 0; step <= stepsOfFlush; ++step) {
            FakeFileSystem disk;
            WriteOldGeneration(disk, fill);
            {
                FilePreferenceStore s(kDir, &disk);
                Fill(s, 2);
                // crashAt counts from the creation of the disk, so the offset is added to the
                // steps already used for setting up and opening.
                disk.crashAt = disk.ops + step;
                // The result is ignored on purpose: a process that dies here never gets to see it.
                s.Flush();
            }  // the process is gone; its destructor's flush reached nothing either
            disk.Reboot(powerCut);
            Log::Clear();
            FilePreferenceStore reopened(kDir, &disk);
            const std::string got = Dump(reopened);
            EXPECT_TRUE(got == oldDump || got == newDump)
                << "power cut " << powerCut << ", crash after " << step << " steps:\n"
                << got;
            if (step == stepsOfFlush) {
                EXPECT_EQ(got, newDump);
            }
            // No error may be logged, so an interrupted flush never leaves a missing or damaged
            // prefs.dat behind. Falling back to the backup would already fail here.
            EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "step " << step;
            // Whatever was read, the store works on: the next flush succeeds.
            reopened.SetInt("Gold", 3);
            EXPECT_TRUE(reopened.Flush());
        }
    }
}

// An I/O error at any single step: Flush answers false (and logs) unless the
// step was only about the backup; the last good file is always intact.
TEST_F(PrefsTest, FailedStepOfFlushIsReportedAndKeepsTheLastGoodFile) {
    // Step 0 fails the first operation of the flush. Unlike a crash, the process lives on and the
    // same store has to recover.
    for (int step = 0; step < 12; ++step) {
        FakeFileSystem disk;
        FilePreferenceStore s(kDir, &disk);
        Fill(s, 1);
        ASSERT_TRUE(s.Flush());
        Fill(s, 2);
        ASSERT_TRUE(s.Flush());  // now there is a backup too
        s.SetInt("Gold", 3);
        Log::Clear();
        // Like crashAt, failAt is a position in the disk's running count of operations; -1 below
        // switches it off before the file is read back.
        disk.failAt = disk.ops + step;
        const bool ok = s.Flush();
        disk.failAt = -1;
        if (!ok) {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "Preferences:")) << "step " << step;
            // The store must stay dirty after a failure, or the next Flush would find nothing to
            // do and the change would be lost.
            EXPECT_TRUE(s.dirty());
        }
        {
            FilePreferenceStore reader(kDir, &disk);
            const int gold = reader.GetInt("Gold");
            if (ok) {
                EXPECT_EQ(gold, 3) << "step " << step;
            } else {
                // Generation 3 is allowed after a reported failure: when the rename has worked but
                // the folder sync after it fails, the new file is in place although Flush answers
                // false.
                EXPECT_TRUE(gold == 2 || gold == 3) << "step " << step;
            }
            // Only a successful flush promises that the temporary is gone; a failed one may leave
            // it behind for the next flush to clear.
            EXPECT_FALSE(disk.Has("prefs.dat.tmp") && ok);
        }
        // Once the disk behaves again, the change gets through.
        EXPECT_TRUE(s.Flush());
        FilePreferenceStore reader(kDir, &disk);
        EXPECT_EQ(reader.GetInt("Gold"), 3) << "step " << step;
    }
}

TEST_F(PrefsTest, RealFilesOnDiskRoundTripAndLeaveNoTemporaryFile) {
    // The seed and process id keep test runs that share the temporary folder apart. Neither
    // "nested" nor its parent exists yet, so the store has to create the whole path.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qs-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      std::to_string(::getpid())) /
                     "nested";
    std::filesystem::remove_all(dir.parent_path());
    {
        FilePreferenceStore s(dir);
        s.SetString("JsonSave", "{\"a\":[1,2,3]}");
        s.SetInt("CurLanguage", 20);
        ASSERT_TRUE(s.Flush());
        s.SetInt("CurLanguage", 36);
        ASSERT_TRUE(s.Flush());
        s.SetInt("CurLanguage", 10);
        // Left dirty: the destructor writes nothing (the owner flushes before exit).
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.tmp"));
    std::ifstream in(dir / "prefs.dat");
    std::string header;
    std::getline(in, header);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test: magic word, then format version 1.
    EXPECT_EQ(header.rfind("QUAYSIDE-PREFS 1 ", 0), 0u);
    FilePreferenceStore s(dir);
    // 36 is the last flushed value. The 10 set afterwards was never flushed and is lost with the
    // store.
    EXPECT_EQ(s.GetInt("CurLanguage"), 36);
    EXPECT_EQ(s.GetString("JsonSave"), "{\"a\":[1,2,3]}");
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(PrefsTest, DataDirFollowsXdgDataHomeThenHome) {
    // Copies the text at once, because the pointer from getenv may go stale when setenv changes
    // the variable. A variable that is not set gives nullopt, which is kept apart from one that is
    // set but empty.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/xdg/data/quayside"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    // Falls through to HOME rather than resolving the relative path, which would make the save
    // folder depend on where the game was started.
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/home/player/.local/share/quayside"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/home/player/.local/share/quayside"));
    // The environment belongs to the whole process, so both variables are put back. XDG_DATA_HOME
    // needs no else branch: it was unset just above.
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home)
        ::setenv("HOME", home->c_str(), 1);
    else
        ::unsetenv("HOME");
}

// ------------------------------------------------------------ files the store must not trust

namespace {

// A complete, valid file with Gold as its only value, so the number read back tells which file a
// store was opened from.
std::string GoodFile(int gold) {
    return FilePreferenceStore::Encode({{"Gold", gold}});
}
// Changes the version digit only. The checksum covers the body, not the header, so the file is
// sound in every other way and may not be treated as damaged.
std::string NewerFile(int gold) {
    std::string text = GoodFile(gold);
    text.replace(text.find(" 1 "), 3, " 2 ");
    return text;
}
// Every file's bytes, to show that nothing was touched.
std::map<std::string, std::string> Contents(const FakeFileSystem& disk) {
    // Copies the bytes, so the result can be compared after the disk has been worked on.
    std::map<std::string, std::string> out;
    for (const auto& [path, file] : disk.files) out[path] = file.data;
    return out;
}

// A folder of its own under the system's temporary folder, removed at the end.
class RealFolder {
public:
    // MakeTemporary can answer an empty path, so tests check dir() before they put files in it.
    // Pass the folder by reference: a copy would delete the directory when it goes away.
    RealFolder() : m_dir(DataDir::MakeTemporary("qs-prefs-")) {}
    ~RealFolder() {
        // The error_code form keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path operator/(const char* name) const { return m_dir / name; }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line runs. An existing file is replaced.
    void Put(const char* name, const std::string& text) const { std::ofstream(m_dir / name) << text; }
    std::string Get(const char* name) const {
        // A file that cannot be opened reads as empty text instead of failing.
        std::ifstream in(m_dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace

// A save can be unreadable without being damaged: left without permission by
// a run under another user, or written by a newer version. The store must not
// replace it (nor the backup, which two flushes would): it plays on from the
// backup when that reads, else empty, and writes nothing.
TEST_F(PrefsTest, SaveThatCannotBeReadIsNeverWrittenOver) {
    using RS = FileSystem::ReadStatus;
    struct Case {
        const char* name;
        std::optional<std::string> main, backup;  // absent when nullopt
        // When set, the fake answers this status whatever bytes the file holds. That is how a
        // perfectly good save can stand for one without permission.
        std::optional<RS> mainReadsAs, backupReadsAs;
        StoreProblem problem;
        int gold;  // what play starts with; 0 when empty
        const char* logged;
    };
    // Whichever file is unreadable or newer, saving is blocked, but play starts from the best copy
    // that reads: with Gold 2 locked away and a readable backup the game starts with 1, and with
    // neither readable it starts with 0.
    const Case cases[] = {
        {"prefs.dat without permission",
         GoodFile(2),
         GoodFile(1),
         RS::Error,
         {},
         StoreProblem::Unreadable,
         1,
         "prefs.dat cannot be read; it is left as it is"},
        {"prefs.dat from a newer version",
         NewerFile(2),
         GoodFile(1),
         {},
         {},
         StoreProblem::Newer,
         1,
         "prefs.dat is from a newer version: format version 2 is newer"},
        {"both files from a newer version",
         NewerFile(2),
         NewerFile(1),
         {},
         {},
         StoreProblem::Newer,
         0,
         "prefs.dat is from a newer version"},
        {"both without permission", GoodFile(2), GoodFile(1), RS::Error, RS::Error, StoreProblem::Unreadable,
         0, "prefs.dat cannot be read"},
        {"no prefs.dat, backup from a newer version",
         std::nullopt,
         NewerFile(1),
         {},
         {},
         StoreProblem::Newer,
         0,
         "the backup /data/prefs.dat.bak is from a newer version"},
        {"damaged prefs.dat, backup without permission",
         std::string("garbage"),
         GoodFile(1),
         {},
         RS::Error,
         StoreProblem::Unreadable,
         0,
         "the backup /data/prefs.dat.bak cannot be read; it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        if (c.main) disk.Data("prefs.dat") = *c.main;
        if (c.backup) disk.Data("prefs.dat.bak") = *c.backup;
        if (c.mainReadsAs) disk.readAs["/data/prefs.dat"] = *c.mainReadsAs;
        if (c.backupReadsAs) disk.readAs["/data/prefs.dat.bak"] = *c.backupReadsAs;
        const auto before = Contents(disk);
        Log::Clear();
        // The second session has to meet the same state as the first, which shows that opening and
        // failing to save left nothing behind.
        for (int session = 0; session < 2; ++session) {
            FilePreferenceStore s(kDir, &disk);
            EXPECT_EQ(s.Problem(), c.problem);
            EXPECT_EQ(s.GetInt("Gold"), c.gold);
            EXPECT_TRUE(Log::Contains(LogLevel::Error, c.logged));
            // Gives each session something to save; without a change the flush would have no
            // reason to write.
            s.SetInt("Gold", 50 + session);
            EXPECT_FALSE(s.Flush());
            EXPECT_FALSE(s.Flush());
        }
        EXPECT_EQ(Contents(disk), before);
        // Comparing bytes would miss a temporary that was written and removed again, so the list
        // of operations is checked too: reading and making the folder are the only ones allowed.
        for (const std::string& op : disk.trace)
            EXPECT_TRUE(op.rfind("read ", 0) == 0 || op == "mkdir") << "wrote: " << op;
    }
}

// Damage (and files that are no save at all) is what the backup is for: play
// goes on from it and the next flush puts a good prefs.dat in place.
TEST_F(PrefsTest, DamagedOrSpecialPrefsFileFallsBackToTheBackupAndIsReplaced) {
    using RS = FileSystem::ReadStatus;
    std::string flipped = GoodFile(2);
    // The length stays the same, so the damage can only be found by the checksum.
    flipped[flipped.size() - 4] ^= 0x01;
    struct Case {
        const char* name;
        std::string main;
        std::optional<RS> readsAs;
        const char* logged;
    };
    // Thirty bytes end inside the checksum of the header, before any of the body. The limit in the
    // last message is 32 * 1024 * 1024 bytes.
    const Case cases[] = {
        {"truncated", GoodFile(2).substr(0, 30), {}, "prefs.dat is bad: truncated"},
        {"bad checksum", flipped, {}, "prefs.dat is bad: checksum mismatch"},
        {"a FIFO or a device", "", RS::NotRegular, "prefs.dat is not a regular file"},
        {"far too large", "", RS::TooLarge, "prefs.dat is larger than 33554432 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        disk.Data("prefs.dat") = c.main;
        disk.Data("prefs.dat.bak") = GoodFile(1);
        if (c.readsAs) disk.readAs["/data/prefs.dat"] = *c.readsAs;
        Log::Clear();
        FilePreferenceStore s(kDir, &disk);
        EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
        // Falling back is not a lasting problem here, as the store may still write. Unreadable or
        // newer files do set a problem, because they block saving.
        EXPECT_EQ(s.Problem(), StoreProblem::None);
        EXPECT_EQ(s.GetInt("Gold"), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.logged));
        // No value was changed, yet this must write: a store opened from the backup is dirty from
        // the start, so a plain flush repairs prefs.dat.
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(disk.Data("prefs.dat.bak"), GoodFile(1));
        FilePreferenceStore repaired(kDir, &disk);
        EXPECT_EQ(repaired.source(), FilePreferenceStore::Source::Main);
        EXPECT_EQ(repaired.GetInt("Gold"), 1);
    }
}

// A failure that persists is reported through Problem(); one that passes is not.
TEST_F(PrefsTest, FlushesFailingInARowReportCannotWriteUntilOneSucceeds) {
    FakeFileSystem disk;
    FilePreferenceStore s(kDir, &disk);
    disk.stuck.insert("/data/prefs.dat");  // a folder with files where the file goes: renames fail
    // Goes one attempt beyond the threshold, to show that the report appears exactly at
    // kFailuresReported and stays while the failures continue.
    for (int attempt = 1; attempt <= FilePreferenceStore::kFailuresReported + 1; ++attempt) {
        s.SetInt("Gold", attempt);
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(s.Problem(), attempt >= FilePreferenceStore::kFailuresReported ? StoreProblem::CannotWrite
                                                                                 : StoreProblem::None)
            << "attempt " << attempt;
        // The rename is what fails, so a complete temporary exists by then; it has to be cleared
        // away each time.
        EXPECT_FALSE(disk.Has("prefs.dat.tmp"));
    }
    disk.stuck.clear();
    // No new value is needed, as the failed flushes left the store dirty. This one success also
    // clears the reported problem.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.Problem(), StoreProblem::None);

    // A single failure between good flushes is no persisting problem.
    s.SetInt("Gold", 10);
    // A flush starts with making the folder at offset 0, then writes at 1 and syncs at 2. The
    // failed write is tried once more and so stays unnoticed.
    disk.failAt = disk.ops + 1;  // the write of the temporary; clearing it and writing again works
    EXPECT_TRUE(s.Flush());
    s.SetInt("Gold", 11);
    disk.failAt = disk.ops + 2;  // the sync of the temporary
    EXPECT_FALSE(s.Flush());
    // The good flushes before it set the count of failures back to zero, so one failed sync stays
    // below the threshold.
    EXPECT_EQ(s.Problem(), StoreProblem::None);
    EXPECT_TRUE(s.Flush());
}

// The same on the real file system: special files where prefs.dat belongs
// never hang, exhaust memory or get followed; stale temporaries are cleared.
TEST_F(PrefsTest, SpecialFilesOnDiskAreNeitherReadNorFollowed) {
    struct Case {
        const char* name;
        std::function<void(const RealFolder&)> make;
        const char* logged;
    };
    // What each would do to a simple reader: opening a FIFO waits for a writer, /dev/zero never
    // ends, and the huge file would have to fit in memory.
    const Case cases[] = {
        {"a FIFO", [](const RealFolder& f) { ASSERT_EQ(::mkfifo((f / "prefs.dat").c_str(), 0600), 0); },
         "is not a regular file"},
        {"a symlink to /dev/zero",
         [](const RealFolder& f) { std::filesystem::create_symlink("/dev/zero", f / "prefs.dat"); },
         "is not a regular file"},
        {"a 3 GB sparse file",
         [](const RealFolder& f) {
             f.Put("prefs.dat", "");
             // The file is sparse, so it takes hardly any real space. The wide type is needed
             // because 3 << 30 does not fit in a 32-bit int.
             std::filesystem::resize_file(f / "prefs.dat", uintmax_t{3} << 30);
         },
         "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealFolder folder;
        ASSERT_FALSE(folder.dir().empty());
        folder.Put("prefs.dat.bak", GoodFile(1));
        c.make(folder);
        Log::Clear();
        FilePreferenceStore s(folder.dir());
        EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
        EXPECT_EQ(s.GetInt("Gold"), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.logged));
        ASSERT_TRUE(s.Flush());
        // symlink_status looks at the entry itself, so a link still in place would show as a link.
        // The flush must have replaced the entry, not written to where it points.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "prefs.dat")));
        EXPECT_EQ(FilePreferenceStore(folder.dir()).source(), FilePreferenceStore::Source::Main);
    }
}

TEST_F(PrefsTest, StaleTemporaryIsClearedAwayAndNothingIsWrittenThroughIt) {
    struct Case {
        const char* name;
        std::function<void(const RealFolder&)> make;
    };
    // Different things may sit where the temporary goes. Each must be removed and not opened for
    // writing, since a FIFO could block and a link would send the save into another file.
    const Case cases[] = {
        {"an empty folder",
         [](const RealFolder& f) { std::filesystem::create_directory(f / "prefs.dat.tmp"); }},
        {"a FIFO", [](const RealFolder& f) { ASSERT_EQ(::mkfifo((f / "prefs.dat.tmp").c_str(), 0600), 0); }},
        {"a symlink to another file",
         [](const RealFolder& f) {
             f.Put("victim", "keep me");
             std::filesystem::create_symlink(f / "victim", f / "prefs.dat.tmp");
         }},
        {"a symlink to /dev/zero",
         [](const RealFolder& f) { std::filesystem::create_symlink("/dev/zero", f / "prefs.dat.tmp"); }},
        {"a file left by a crash", [](const RealFolder& f) { f.Put("prefs.dat.tmp", "half a fil"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealFolder folder;
        ASSERT_FALSE(folder.dir().empty());
        c.make(folder);
        FilePreferenceStore s(folder.dir());
        s.SetInt("Gold", 5);
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(s.Problem(), StoreProblem::None);
        // Without symlink_status, exists would follow a link and could call a dangling one absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "prefs.dat.tmp")));
        EXPECT_EQ(FilePreferenceStore(folder.dir()).GetInt("Gold"), 5);
        // Only the symlink case creates this file. Its text would have been overwritten had the
        // store written through the link.
        if (std::filesystem::exists(folder / "victim")) {
            EXPECT_EQ(folder.Get("victim"), "keep me");
        }
    }

    // A folder with files in it is not ours to delete: saving fails and says so.
    RealFolder folder;
    // A good save is already there, so the checks at the end can show that failed flushes leave it
    // byte for byte as it was.
    folder.Put("prefs.dat", GoodFile(1));
    std::filesystem::create_directories(folder / "prefs.dat.tmp");
    folder.Put("prefs.dat.tmp/keep", "x");
    FilePreferenceStore s(folder.dir());
    Log::Clear();
    // Exactly as many failures as it takes for Problem() to report them. Each round sets another
    // value, so there is always a change waiting to be written.
    for (int i = 0; i < FilePreferenceStore::kFailuresReported; ++i) {
        s.SetInt("Gold", 2 + i);
        EXPECT_FALSE(s.Flush());
    }
    EXPECT_EQ(s.Problem(), StoreProblem::CannotWrite);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot write"));
    EXPECT_EQ(folder.Get("prefs.dat"), GoodFile(1));
    // Making room for the temporary must not empty a folder that holds someone's files, even
    // though saving stays blocked until it is gone.
    EXPECT_EQ(folder.Get("prefs.dat.tmp/keep"), "x");
}
