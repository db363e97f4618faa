// Preference store: typed values, the file format, recovery from damaged
// files, and a crash or I/O error at every step of a flush.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/FileSystem.h"
#include "engine/prefs/PreferenceStore.h"

using namespace engine;

namespace {

// An in-memory file system that can fail one chosen operation, or "crash":
// from a chosen operation on nothing more happens. After a crash, Reboot can
// tear every file whose data was never synced, as a power cut would.
class FakeFileSystem : public FileSystem {
public:
    struct File {
        std::string data;
        bool synced = false;
    };
    std::map<std::string, File> files;
    int ops = 0;
    int crashAt = -1;  // operations from this index on do nothing and fail
    int failAt = -1;   // this one operation fails, the rest work
    std::vector<std::string> trace;

    void Reboot(bool powerCut) {
        crashAt = -1;
        failAt = -1;
        if (powerCut)
            for (auto& [path, f] : files)
                if (!f.synced) f.data.resize(f.data.size() / 2);
    }

    ReadStatus Read(const std::filesystem::path& p, std::string& out) override {
        if (!Step("read " + p.filename().string())) return ReadStatus::Error;
        auto it = files.find(p.string());
        if (it == files.end()) return ReadStatus::Missing;
        out = it->second.data;
        return ReadStatus::Ok;
    }
    bool Write(const std::filesystem::path& p, std::string_view data) override {
        if (!Step("write " + p.filename().string())) return false;
        files[p.string()] = File{std::string(data), false};
        return true;
    }
    bool Sync(const std::filesystem::path& p) override {
        if (!Step("sync " + p.filename().string())) return false;
        auto it = files.find(p.string());
        if (it == files.end()) return false;
        it->second.synced = true;
        return true;
    }
    bool SyncDir(const std::filesystem::path&) override { return Step("syncdir"); }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (!Step("rename " + from.filename().string())) return false;
        auto it = files.find(from.string());
        if (it == files.end()) return false;
        File f = it->second;
        files.erase(it);
        files[to.string()] = f;
        return true;
    }
    bool Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (!Step("link " + to.filename().string())) return false;
        auto it = files.find(from.string());
        if (it == files.end() || files.count(to.string())) return false;
        files[to.string()] = it->second;
        return true;
    }
    bool Remove(const std::filesystem::path& p) override {
        if (!Step("remove " + p.filename().string())) return false;
        files.erase(p.string());
        return true;
    }
    bool Exists(const std::filesystem::path& p) override { return Step("exists") && files.count(p.string()); }
    bool CreateDirectories(const std::filesystem::path&) override { return Step("mkdir"); }

    std::string& Data(const std::string& name) { return files["/data/" + name].data; }
    bool Has(const std::string& name) const { return files.count("/data/" + name) != 0; }

private:
    bool Step(std::string what) {
        if (crashAt >= 0 && ops >= crashAt) return false;
        const int n = ops++;
        trace.push_back(std::move(what));
        return n != failAt;
    }
};

const std::filesystem::path kDir = "/data";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
    }
    FakeFileSystem fs;

    // The store's values as "key=value" lines, to compare whole contents.
    static std::string Dump(const PreferenceStore& s) {
        std::string out;
        for (const auto& k : s.Keys()) {
            out += k + "=";
            switch (s.TypeOf(k)) {
                case PrefType::Int:
                    out += "i" + std::to_string(s.GetInt(k));
                    break;
                case PrefType::Float:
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
    EXPECT_FLOAT_EQ(s.GetFloat("i", 2), 2);
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_EQ(s.TypeOf("f"), PrefType::Float);
    s.SetString("i", "now text");  // a key may change type
    EXPECT_EQ(s.TypeOf("i"), PrefType::String);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"f", "i", "s"}));
    s.DeleteKey("f");
    EXPECT_FALSE(s.HasKey("f"));
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_TRUE(s.Flush());
}

TEST_F(PrefsTest, GlobalAccessorDefaultsToMemoryAndCanBeReplaced) {
    auto saved = Prefs::Release();
    Prefs::Get().SetInt("x", 1);
    auto mine = std::make_unique<MemoryPreferenceStore>();
    MemoryPreferenceStore* raw = mine.get();
    Prefs::Set(std::move(mine));
    EXPECT_EQ(&Prefs::Get(), raw);
    EXPECT_FALSE(Prefs::Get().HasKey("x"));
    auto back = Prefs::Release();
    EXPECT_EQ(back.get(), raw);
    EXPECT_FALSE(Prefs::Get().HasKey("x"));  // a fresh default store
    Prefs::Set(std::move(saved));
}

TEST_F(PrefsTest, EncodeDecodeRoundTripsAwkwardValues) {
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
    EXPECT_EQ(back, values);

    std::map<std::string, PrefValue> nan = {{"nan", std::numeric_limits<float>::quiet_NaN()}};
    ASSERT_TRUE(FilePreferenceStore::Decode(FilePreferenceStore::Encode(nan), back, error));
    EXPECT_TRUE(std::isnan(std::get<float>(back["nan"])));
}

TEST_F(PrefsTest, DecodeRejectsDamagedFilesWithTheReason) {
    const std::string good = FilePreferenceStore::Encode({{"Gold", std::string("123")}, {"Level", 4}});
    const size_t eol = good.find('\n');
    std::string flipped = good;
    flipped[flipped.size() - 5] ^= 0x01;
    std::string newer = good;
    newer.replace(newer.find(" 1 "), 3, " 2 ");
    const std::string badBody = "{\"k\":[\"i\",\"notanumber\"]}\n";
    const std::string badEntry =
        std::string(FilePreferenceStore::kMagic) + " 1 " + std::to_string(badBody.size()) + " " +
        [&] {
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
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(PrefsTest, FirstRunStartsFreshAndWritesNothingUntilFlush) {
    FilePreferenceStore s(kDir, &fs);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Fresh);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    s.SetInt("a", 1);
    EXPECT_FALSE(fs.Has("prefs.dat"));
    ASSERT_TRUE(s.Flush());
    EXPECT_TRUE(fs.Has("prefs.dat"));
    EXPECT_FALSE(fs.Has("prefs.dat.tmp"));
    EXPECT_FALSE(fs.Has("prefs.dat.bak"));  // nothing to back up the first time
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(fs.trace, (std::vector<std::string>{"mkdir", "read prefs.dat", "read prefs.dat.bak", "mkdir",
                                                  "write prefs.dat.tmp", "sync prefs.dat.tmp",
                                                  "read prefs.dat", "rename prefs.dat.tmp", "syncdir"}));
    const int before = fs.ops;
    EXPECT_TRUE(s.Flush());  // nothing changed: no I/O
    s.SetInt("a", 1);        // same value: still nothing to write
    EXPECT_TRUE(s.Flush());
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
    ASSERT_TRUE(FilePreferenceStore::Decode(fs.Data("prefs.dat.bak"), backup, error)) << error;
    EXPECT_EQ(std::get<int32_t>(backup["Gold"]), 1);
    FilePreferenceStore again(kDir, &fs);
    EXPECT_EQ(again.source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(again.GetInt("Gold"), 2);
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
    fs.Data("prefs.dat").resize(fs.Data("prefs.dat").size() - 10);  // truncated

    FilePreferenceStore s(kDir, &fs);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "prefs.dat is bad: truncated"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "reading the backup"));
    EXPECT_EQ(s.GetInt("Gold"), 1);
    // The next flush repairs prefs.dat and leaves the good backup alone.
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(fs.Data("prefs.dat.bak"), goodBackup);
    Log::Clear();
    FilePreferenceStore repaired(kDir, &fs);
    EXPECT_EQ(repaired.source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(repaired.GetInt("Gold"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, BothFilesBadOrMissingMainGiveEmptyOrBackupWithoutCrashing) {
    fs.Data("prefs.dat") = "garbage";
    fs.Data("prefs.dat.bak") = std::string(FilePreferenceStore::kMagic) + " 1 5 0000000000000000\n{}\n";
    {
        FilePreferenceStore s(kDir, &fs);
        EXPECT_EQ(s.source(), FilePreferenceStore::Source::Empty);
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad magic"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "starting with empty preferences"));
        EXPECT_FALSE(s.dirty());
    }
    EXPECT_EQ(fs.Data("prefs.dat"), "garbage");  // nothing was written by opening

    FakeFileSystem onlyBackup;
    {
        FilePreferenceStore s(kDir, &onlyBackup);
        s.SetString("k", "v");
        ASSERT_TRUE(s.Flush());
    }
    onlyBackup.files["/data/prefs.dat.bak"] = onlyBackup.files["/data/prefs.dat"];
    onlyBackup.files.erase("/data/prefs.dat");
    Log::Clear();
    FilePreferenceStore s(kDir, &onlyBackup);
    EXPECT_EQ(s.source(), FilePreferenceStore::Source::Backup);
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
    s.SetString("Scratch", "older");
    ASSERT_TRUE(s.Flush());
    s.DeleteKey("Scratch");
    ASSERT_TRUE(s.Flush());
}
}  // namespace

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
        const int before = probe.ops;
        ASSERT_TRUE(s.Flush());
        stepsOfFlush = probe.ops - before;
    }
    ASSERT_NE(oldDump, newDump);
    ASSERT_GE(stepsOfFlush, 8);

    for (bool powerCut : {false, true}) {
        for (int step = 0; step <= stepsOfFlush; ++step) {
            FakeFileSystem disk;
            WriteOldGeneration(disk, fill);
            {
                FilePreferenceStore s(kDir, &disk);
                Fill(s, 2);
                disk.crashAt = disk.ops + step;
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
    for (int step = 0; step < 12; ++step) {
        FakeFileSystem disk;
        FilePreferenceStore s(kDir, &disk);
        Fill(s, 1);
        ASSERT_TRUE(s.Flush());
        Fill(s, 2);
        ASSERT_TRUE(s.Flush());  // now there is a backup too
        s.SetInt("Gold", 3);
        Log::Clear();
        disk.failAt = disk.ops + step;
        const bool ok = s.Flush();
        disk.failAt = -1;
        if (!ok) {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "Preferences:")) << "step " << step;
            EXPECT_TRUE(s.dirty());
        }
        {
            FilePreferenceStore reader(kDir, &disk);
            const int gold = reader.GetInt("Gold");
            if (ok) {
                EXPECT_EQ(gold, 3) << "step " << step;
            } else {
                EXPECT_TRUE(gold == 2 || gold == 3) << "step " << step;
            }
            EXPECT_FALSE(disk.Has("prefs.dat.tmp") && ok);
        }
        // Once the disk behaves again, the change gets through.
        EXPECT_TRUE(s.Flush());
        FilePreferenceStore reader(kDir, &disk);
        EXPECT_EQ(reader.GetInt("Gold"), 3) << "step " << step;
    }
}

TEST_F(PrefsTest, RealFilesOnDiskRoundTripAndLeaveNoTemporaryFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qs-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      std::to_string(::getpid())) /
                     "nested";
    std::filesystem::remove_all(dir.parent_path());
    {
        FilePreferenceStore s(dir);
        s.SetString("JsonSave", "{\"a\":[1,2,3]}");
        s.SetInt("CurLanguage", 36);
        ASSERT_TRUE(s.Flush());
        s.SetInt("CurLanguage", 10);
        // Left dirty: the destructor flushes.
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.tmp"));
    std::ifstream in(dir / "prefs.dat");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("QUAYSIDE-PREFS 1 ", 0), 0u);
    FilePreferenceStore s(dir);
    EXPECT_EQ(s.GetInt("CurLanguage"), 10);
    EXPECT_EQ(s.GetString("JsonSave"), "{\"a\":[1,2,3]}");
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(PrefsTest, DataDirFollowsXdgDataHomeThenHome) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/xdg/data/quayside"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/home/player/.local/share/quayside"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Default(), std::filesystem::path("/home/player/.local/share/quayside"));
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home)
        ::setenv("HOME", home->c_str(), 1);
    else
        ::unsetenv("HOME");
}
