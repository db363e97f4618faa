/*
 * Answers file calls from a map in memory and turns SyncDir into a numbered commit of the whole
 * map. Write, Rename, Link and Remove change memory only; nothing reaches the backend until
 * SyncDir, Retry or RetryNow calls Commit. The answer returns through CommitEnded, which compares
 * its sequence with m_sent and then either clears the failure state or sets the time at which
 * Retry may try again.
 */
#include "engine/prefs/KeyValueFileSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

KeyValueFileSystem::KeyValueFileSystem(Files loaded, Backend* backend)
    : m_files(std::move(loaded)), m_backend(backend) {}

// Folders are dropped: "a/x.dat" and "b/x.dat" are the same entry.
std::string KeyValueFileSystem::Key(const std::filesystem::path& path) {
    return path.filename().string();
}

FileSystem::ReadStatus KeyValueFileSystem::Read(const std::filesystem::path& path, std::string& out) {
    const auto it = m_files.find(Key(path));
    if (it == m_files.end()) return ReadStatus::Missing;
    out = it->second;
    return ReadStatus::Ok;
}

bool KeyValueFileSystem::Write(const std::filesystem::path& path, std::string_view data) {
    m_files[Key(path)] = std::string(data);
    return true;
}

// Nothing is forced out here; it only tells whether the file exists. Durability starts with
// SyncDir.
bool KeyValueFileSystem::Sync(const std::filesystem::path& path) {
    return m_files.count(Key(path)) > 0;
}

bool KeyValueFileSystem::SyncDir(const std::filesystem::path&) {
    Commit();
    return true;
}

bool KeyValueFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto it = m_files.find(Key(from));
    if (it == m_files.end()) return false;
    // Taken out and erased before the insert, so renaming a file to its own name keeps its data.
    std::string data = std::move(it->second);
    m_files.erase(it);
    m_files[Key(to)] = std::move(data);
    return true;
}

bool KeyValueFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto it = m_files.find(Key(from));
    if (it == m_files.end() || m_files.count(Key(to))) return false;
    m_files[Key(to)] = it->second;
    return true;
}

bool KeyValueFileSystem::Remove(const std::filesystem::path& path) {
    m_files.erase(Key(path));
    return true;
}

bool KeyValueFileSystem::Exists(const std::filesystem::path& path) {
    return m_files.count(Key(path)) > 0;
}

bool KeyValueFileSystem::CreateDirectories(const std::filesystem::path&) {
    return true;
}

// The sequence and flags are set before the backend is called, so an answer given from inside its
// Commit finds the matching m_sent and its result is not overwritten afterwards.
void KeyValueFileSystem::Commit() {
    ++m_sent;
    m_unsaved = true;
    m_retryDue = false;
    if (m_backend) m_backend->Commit(m_sent, m_files);
}

void KeyValueFileSystem::CommitEnded(uint64_t sequence, bool ok, const std::string& reason) {
    // An older commit's fate says nothing about what memory holds now.
    if (sequence != m_sent) return;
    if (ok) {
        if (m_failures > 0)
            Log::Info("Preferences: the save is stored again after " + std::to_string(m_failures) +
                      " failed " + (m_failures == 1 ? "try" : "tries"));
        m_unsaved = false;
        m_retryDue = false;
        m_failures = 0;
        m_retryWait = kFirstRetrySeconds;
        return;
    }
    ++m_failures;
    m_retryDue = true;
    // Counted from the last Retry, the only source of time here: a first failure after Retry(10)
    // is due at 12.
    m_retryAt = m_now + m_retryWait;
    // Said once per streak of failures, and again as the wait grows to its longest.
    if (m_failures == 1 || m_retryWait < kLongestRetrySeconds)
        Log::Error("Preferences: the browser did not store the save (" + reason + "); trying again in " +
                   std::to_string(static_cast<int>(m_retryWait)) + " s");
    // Successive waits are 2, 4, 8, 16, 32 and then 60 seconds, since 64 is capped; a commit that
    // lands resets them to 2.
    m_retryWait = std::min(kLongestRetrySeconds, m_retryWait * 2);
}

void KeyValueFileSystem::Retry(double nowSeconds) {
    // Stored even when nothing is due, because CommitEnded needs a recent time.
    m_now = nowSeconds;
    if (m_retryDue && nowSeconds >= m_retryAt) Commit();
}

void KeyValueFileSystem::RetryNow() {
    // Skips the wait but leaves m_retryWait as it is, so another failure continues the same
    // series.
    if (m_retryDue) Commit();
}

}  // namespace engine
