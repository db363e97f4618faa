#pragma once
// FileSystem: the few file operations the preference store needs, behind an
// interface so tests can make any step fail or "crash" the process between
// steps. FileSystem::Real() is the POSIX implementation.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    enum class ReadStatus { Ok, Missing, Error };

    virtual ~FileSystem() = default;

    // Whole file into `out`.
    virtual ReadStatus Read(const std::filesystem::path& path, std::string& out) = 0;
    // Creates or truncates `path` and writes all of `data`; false on any short write.
    virtual bool Write(const std::filesystem::path& path, std::string_view data) = 0;
    // Forces the file's data to the disk (fsync).
    virtual bool Sync(const std::filesystem::path& path) = 0;
    // Forces the folder's entries (names, renames) to the disk.
    virtual bool SyncDir(const std::filesystem::path& dir) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes `to` a second name of `from` (hard link); `to` must not exist.
    virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes `path`; true when it is gone afterwards (also if it never existed).
    virtual bool Remove(const std::filesystem::path& path) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    virtual bool CreateDirectories(const std::filesystem::path& dir) = 0;

    // The real file system of the machine.
    static FileSystem& Real();
};

}  // namespace engine
