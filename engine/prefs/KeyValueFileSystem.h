#pragma once
// KeyValueFileSystem: the preference store's files kept whole in memory and
// saved to a key-value store that applies a commit all or nothing (the
// browser's IndexedDB, through WebStorage). FilePreferenceStore runs on it
// unchanged, so the browser keeps the same format as the desktop: version,
// length, checksum and the backup file.
//
//   files    - one folder: a file is known by its name alone
//   commits  - SyncDir, the last step of every flush, hands the backend the
//              whole folder (a few kilobytes), so whatever the backend holds
//              is always one complete flush: a commit cut off (the tab
//              closed mid-write) leaves the one before
//   failures - the backend reports how each commit ended, maybe much later;
//              when the latest one failed (quota exceeded, the store closed
//              or cleared under the page) the folder is committed again at
//              the next SyncDir or Retry, with a growing wait between tries
//
// Single-threaded: the backend calls CommitEnded from the same thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/prefs/FileSystem.h"

namespace engine {

class KeyValueFileSystem : public FileSystem {
public:
    using Files = std::map<std::string, std::string>;

    class Backend {
    public:
        virtual ~Backend() = default;
        // Replace everything the store holds with `files`, all or nothing, and
        // answer with CommitEnded(sequence, ...).
        virtual void Commit(uint64_t sequence, const Files& files) = 0;
    };

    // `loaded` is what the backend held when the page opened; `backend` is
    // observed, never owned (nullptr: nothing is kept between runs).
    KeyValueFileSystem(Files loaded, Backend* backend);

    ReadStatus Read(const std::filesystem::path& path, std::string& out) override;
    bool Write(const std::filesystem::path& path, std::string_view data) override;
    bool Sync(const std::filesystem::path& path) override;
    // Commits the folder; true once the commit is on its way.
    bool SyncDir(const std::filesystem::path& dir) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    // No second names in a key-value store: `to` becomes a copy.
    bool Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Remove(const std::filesystem::path& path) override;
    bool Exists(const std::filesystem::path& path) override;
    bool CreateDirectories(const std::filesystem::path& dir) override;

    // How commit `sequence` ended; `reason` says why it failed (logged).
    void CommitEnded(uint64_t sequence, bool ok, const std::string& reason);
    // Commits again when the latest commit failed and the wait since is over.
    // The frame loop calls it with a monotonic clock in seconds.
    void Retry(double nowSeconds);
    // Commits again at once when the latest commit failed (the page is being hidden).
    void RetryNow();

    const Files& files() const { return m_files; }
    // True while what is in memory is not known to be stored.
    bool Unsaved() const { return m_unsaved; }
    uint64_t LastSent() const { return m_sent; }
    int Failures() const { return m_failures; }

    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 60;

private:
    static std::string Key(const std::filesystem::path& path);
    void Commit();

    Files m_files;
    Backend* m_backend;
    uint64_t m_sent = 0;      // sequence of the latest commit handed over
    bool m_unsaved = false;   // the latest commit is not known to have landed
    bool m_retryDue = false;  // it failed: try again once m_retryAt has passed
    double m_retryAt = 0;     // in Retry's clock; 0: at the first Retry
    double m_retryWait = kFirstRetrySeconds;
    double m_now = 0;    // the clock as of the last Retry
    int m_failures = 0;  // commits failed since the last one that landed
};

}  // namespace engine
