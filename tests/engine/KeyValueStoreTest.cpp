// The browser's save: FilePreferenceStore over KeyValueFileSystem, against a
// fake of IndexedDB that holds only what a commit landed. The failure paths
// of a browser's storage: quota exceeded, the store cleared between runs or
// under the running page, a write cut off by the tab closing, a record that
// came back damaged.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/KeyValueFileSystem.h"
#include "engine/prefs/PreferenceStore.h"

using namespace engine;

namespace {

// IndexedDB as the store sees it: commits wait until the test lands, fails
// or drops them; only a landed commit changes what the next page load reads.
class FakeIndexedDb : public KeyValueFileSystem::Backend {
public:
    struct Pending {
        uint64_t sequence;
        KeyValueFileSystem::Files files;
    };
    KeyValueFileSystem::Files durable;
    std::deque<Pending> pending;
    KeyValueFileSystem* fs = nullptr;

    void Commit(uint64_t sequence, const KeyValueFileSystem::Files& files) override {
        pending.push_back({sequence, files});
    }
    // The oldest commit completes.
    void Land() {
        ASSERT_FALSE(pending.empty());
        Pending p = std::move(pending.front());
        pending.pop_front();
        durable = std::move(p.files);
        fs->CommitEnded(p.sequence, true, "");
    }
    // The oldest commit's transaction aborts; nothing of it is kept.
    void Fail(const std::string& reason) {
        ASSERT_FALSE(pending.empty());
        const uint64_t sequence = pending.front().sequence;
        pending.pop_front();
        fs->CommitEnded(sequence, false, reason);
    }
};

constexpr const char* kDir = "/quayside";

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
    }
    // A page load: the file system starts from what the database holds.
    void OpenPage() {
        store.reset();
        fs = std::make_unique<KeyValueFileSystem>(db.durable, &db);
        db.fs = fs.get();
        db.pending.clear();
        store = std::make_unique<FilePreferenceStore>(kDir, fs.get());
    }
    // A tab closed: nothing in flight lands and the page's memory is gone.
    void ClosePage() {
        db.pending.clear();
        db.fs = nullptr;
        // Its destructor would flush into a page that no longer exists.
        fs = std::make_unique<KeyValueFileSystem>(KeyValueFileSystem::Files{}, nullptr);
        store.reset();
    }
    void Save(int gold) {
        store->SetInt("Gold", gold);
        store->SetString("JsonSave", "{\"gold\":" + std::to_string(gold) + "}");
        ASSERT_TRUE(store->Flush());
    }

    FakeIndexedDb db;
    std::unique_ptr<KeyValueFileSystem> fs;
    std::unique_ptr<FilePreferenceStore> store;
};

TEST_F(KeyValueStoreTest, EveryFlushCommitsTheWholeFolderAndAReloadContinues) {
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Fresh);
    Save(10);
    ASSERT_EQ(db.pending.size(), 1u);
    EXPECT_TRUE(fs->Unsaved());
    db.Land();
    EXPECT_FALSE(fs->Unsaved());
    Save(20);
    db.Land();
    // The folder as the desktop has it: the file and the previous good one as its backup.
    ASSERT_EQ(db.durable.count(FilePreferenceStore::kFileName), 1u);
    ASSERT_EQ(db.durable.count(FilePreferenceStore::kBackupName), 1u);
    EXPECT_EQ(db.durable.count(FilePreferenceStore::kTempName), 0u);
    std::map<std::string, PrefValue> backup;
    std::string error;
    ASSERT_TRUE(FilePreferenceStore::Decode(db.durable[FilePreferenceStore::kBackupName], backup, error))
        << error;
    EXPECT_EQ(std::get<int32_t>(backup["Gold"]), 10);

    ClosePage();
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(store->GetInt("Gold"), 20);
}

TEST_F(KeyValueStoreTest, QuotaExceededKeepsTheLastStoredSaveAndTriesAgainLater) {
    OpenPage();
    Save(10);
    db.Land();
    fs->Retry(100);
    Save(20);
    db.Fail("QuotaExceededError: the quota has been exceeded");
    EXPECT_TRUE(fs->Unsaved());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "QuotaExceededError"));

    // Not before the wait is over, then the whole folder again.
    fs->Retry(100 + KeyValueFileSystem::kFirstRetrySeconds / 2);
    EXPECT_TRUE(db.pending.empty());
    fs->Retry(100 + KeyValueFileSystem::kFirstRetrySeconds);
    ASSERT_EQ(db.pending.size(), 1u);
    // Still full: the wait doubles.
    db.Fail("QuotaExceededError");
    fs->Retry(100 + KeyValueFileSystem::kFirstRetrySeconds * 2.5);
    EXPECT_TRUE(db.pending.empty());
    fs->Retry(100 + KeyValueFileSystem::kFirstRetrySeconds * 3);
    ASSERT_EQ(db.pending.size(), 1u);
    db.Land();
    EXPECT_FALSE(fs->Unsaved());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "stored again after 2 failed tries"));

    ClosePage();
    OpenPage();
    EXPECT_EQ(store->GetInt("Gold"), 20);
}

TEST_F(KeyValueStoreTest, AFailedCommitIsRetriedAtTheNextFlushToo) {
    OpenPage();
    Save(10);
    db.Fail("QuotaExceededError");
    Save(11);  // the game's next save comes before the wait is over
    db.Land();
    EXPECT_FALSE(fs->Unsaved());
    fs->Retry(1000);
    EXPECT_TRUE(db.pending.empty());  // nothing left to retry
}

// Commits are answered in order; a late failure of an older one changes
// nothing once a newer commit of the whole folder is on its way.
TEST_F(KeyValueStoreTest, TheFateOfAnOlderCommitIsIgnored) {
    OpenPage();
    Save(10);
    Save(11);
    ASSERT_EQ(db.pending.size(), 2u);
    db.Fail("AbortError");
    fs->Retry(1000);
    EXPECT_EQ(db.pending.size(), 1u);  // no retry: commit 2 carries everything
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    db.Land();
    EXPECT_FALSE(fs->Unsaved());
}

TEST_F(KeyValueStoreTest, StoreClearedBetweenRunsStartsAFreshGame) {
    OpenPage();
    Save(10);
    db.Land();
    ClosePage();
    db.durable.clear();  // the player cleared the site's data
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Fresh);
    EXPECT_FALSE(store->HasKey("Gold"));
    Save(1);
    db.Land();
    EXPECT_EQ(db.durable.count(FilePreferenceStore::kFileName), 1u);
}

// Cleared while the page runs: the open database is closed under it, the next
// commit fails, and the retry puts the whole folder back.
TEST_F(KeyValueStoreTest, StoreClearedUnderTheRunningPageIsWrittenBackWhole) {
    OpenPage();
    Save(10);
    db.Land();
    Save(20);
    db.Land();
    db.durable.clear();
    store->SetInt("Gold", 21);
    ASSERT_TRUE(store->Flush());
    db.Fail("InvalidStateError: the database connection is closing");
    fs->Retry(KeyValueFileSystem::kFirstRetrySeconds);
    db.Land();
    EXPECT_EQ(db.durable.count(FilePreferenceStore::kFileName), 1u);
    EXPECT_EQ(db.durable.count(FilePreferenceStore::kBackupName), 1u);
    ClosePage();
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(store->GetInt("Gold"), 21);
}

TEST_F(KeyValueStoreTest, WriteCutOffByTheTabClosingLeavesThePreviousSave) {
    OpenPage();
    Save(10);
    db.Land();
    Save(20);  // handed over, never completed
    ClosePage();
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Main);
    EXPECT_EQ(store->GetInt("Gold"), 10);
}

// A record that comes back cut short or altered (a browser bug, a storage
// fault) fails its length or checksum: the backup is read, with a log line,
// and the next flush repairs the file.
TEST_F(KeyValueStoreTest, DamagedRecordFallsBackToTheBackup) {
    const struct {
        const char* name;
        void (*damage)(std::string&);
        const char* reason;
    } cases[] = {
        {"cut off", [](std::string& s) { s.resize(s.size() * 2 / 3); }, "truncated"},
        {"a byte changed", [](std::string& s) { s[s.size() - 5] ^= 0x20; }, "checksum"},
        {"emptied", [](std::string& s) { s.clear(); }, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = {};
        Log::Clear();
        OpenPage();
        Save(10);
        db.Land();
        Save(20);
        db.Land();
        ClosePage();
        c.damage(db.durable[FilePreferenceStore::kFileName]);
        OpenPage();
        EXPECT_EQ(store->source(), FilePreferenceStore::Source::Backup);
        EXPECT_EQ(store->GetInt("Gold"), 10);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.reason));
        ASSERT_TRUE(store->Flush());
        db.Land();
        std::map<std::string, PrefValue> values;
        std::string error;
        EXPECT_TRUE(FilePreferenceStore::Decode(db.durable[FilePreferenceStore::kFileName], values, error))
            << error;
    }
}

TEST_F(KeyValueStoreTest, BothRecordsDamagedStartEmptyWithALogLine) {
    OpenPage();
    Save(10);
    db.Land();
    Save(20);
    db.Land();
    ClosePage();
    db.durable[FilePreferenceStore::kFileName] = "QUAYSIDE-PREFS 1 9";
    db.durable[FilePreferenceStore::kBackupName] = "garbage";
    OpenPage();
    EXPECT_EQ(store->source(), FilePreferenceStore::Source::Empty);
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "starting with empty preferences"));
}

}  // namespace
