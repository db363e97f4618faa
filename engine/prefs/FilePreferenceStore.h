#pragma once
// FilePreferenceStore: the preference store kept in "prefs.dat" in the data
// folder, with the previous good file kept as "prefs.dat.bak".
//
// Flush writes "prefs.dat.tmp", syncs it, keeps the current prefs.dat (if it
// checks out) as the backup, renames the temporary file over prefs.dat and
// syncs the folder, so a crash at any point leaves a complete old or new file.
// Opening reads prefs.dat; when it is missing, truncated, fails its checksum or
// is no regular file of a sane size, the problem is logged and the backup is
// read instead; when both are bad the store starts empty. A save that exists
// but cannot be read (permissions) or comes from a newer version is never
// damaged by this build: the store then starts from the backup if that reads,
// else empty, and writes nothing at all (Problem() says why). Nothing is
// written until Flush, and the backup is only ever replaced by a file that has
// passed the checks. Destroying the store writes nothing: whoever owns it
// flushes before letting it go.
// The file format is described in docs/saves.md.
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class FileSystem;
class MemoryPreferenceStore;

class FilePreferenceStore : public PreferenceStore {
public:
    using Value = PrefValue;
    static constexpr const char* kFileName = "prefs.dat";
    static constexpr const char* kTempName = "prefs.dat.tmp";
    static constexpr const char* kBackupName = "prefs.dat.bak";
    static constexpr const char* kMagic = "QUAYSIDE-PREFS";
    static constexpr int kFormatVersion = 1;

    // Where the values came from when the store was opened.
    enum class Source { Fresh, Main, Backup, Empty };

    // Opens (and creates if needed) the store in `dataDir`. `fs` is observed,
    // never owned; nullptr uses the real file system.
    explicit FilePreferenceStore(std::filesystem::path dataDir, FileSystem* fs = nullptr);
    // Writes nothing (a store destroyed at exit must not outlive the log it reports to).
    ~FilePreferenceStore() override;

    bool HasKey(const std::string& key) const override;
    PrefType TypeOf(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes the values when they changed. Refused (false, nothing touched)
    // while the saved file is one this build must leave alone.
    bool Flush() override;
    std::vector<std::string> Keys() const override;
    // Unreadable or Newer from opening on; CannotWrite after kFailuresReported
    // flushes in a row failed, until one succeeds.
    StoreProblem Problem() const override;
    static constexpr int kFailuresReported = 2;

    Source source() const { return m_source; }
    bool dirty() const { return m_dirty; }
    const std::filesystem::path& dataDir() const { return m_dir; }

    // The file text for a set of values, and the reverse. Decode answers false
    // with the reason in `error` for anything but a complete, intact file.
    static std::string Encode(const std::map<std::string, Value>& values);
    static bool Decode(std::string_view text, std::map<std::string, Value>& values, std::string& error);
    // The format version named by the header line of `text`; 0 when there is no readable header.
    static int FormatVersion(std::string_view text);
    // FNV-1a 64 of `data`, as used by the file's checksum.
    static uint64_t Checksum(std::string_view data);

private:
    void Open();
    bool WriteFiles();

    std::unique_ptr<MemoryPreferenceStore> m_values;
    std::filesystem::path m_dir;
    FileSystem* m_fs;
    Source m_source = Source::Fresh;
    bool m_dirty = false;
    // Unreadable or Newer: the saved file is left alone and nothing is written.
    StoreProblem m_leftAlone = StoreProblem::None;
    bool m_refusalLogged = false;
    int m_failedFlushes = 0;
};

}  // namespace engine
