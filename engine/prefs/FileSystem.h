#pragma once
// FileSystem: the few file operations the preference store needs, behind an
// interface so tests can make any step fail or "crash" the process between
// steps. FileSystem::Real() is the POSIX implementation.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    enum class ReadStatus {
        Ok,
        Missing,     // nothing of that name
        Error,       // it exists but cannot be read (permissions, an I/O error)
        NotRegular,  // a folder, FIFO, device or socket: its contents are never read
        TooLarge,    // a regular file over kMaxReadBytes: not read
    };
    // Far above any real preferences file (a few kilobytes), low enough that a
    // huge or endless file cannot exhaust memory or time.
    static constexpr uint64_t kMaxReadBytes = uint64_t{32} << 20;

    virtual ~FileSystem() = default;

    // Whole file into `out`. Only a regular file of at most kMaxReadBytes is
    // read, and opening never blocks (a FIFO answers NotRegular at once).
    virtual ReadStatus Read(const std::filesystem::path& path, std::string& out) = 0;
    // Creates or truncates the regular file `path` and writes all of `data`;
    // false on any short write, and without writing when `path` is a symlink,
    // a folder or a special file.
    virtual bool Write(const std::filesystem::path& path, std::string_view data) = 0;
    // Forces the file's data to the disk (fsync).
    virtual bool Sync(const std::filesystem::path& path) = 0;
    // Forces the folder's entries (names, renames) to the disk.
    virtual bool SyncDir(const std::filesystem::path& dir) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes `to` a second name of `from` (hard link); `to` must not exist.
    virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes the file or empty folder `path`; true when it is gone afterwards
    // (also if it never existed).
    virtual bool Remove(const std::filesystem::path& path) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    virtual bool CreateDirectories(const std::filesystem::path& dir) = 0;

    // The real file system of the machine.
    static FileSystem& Real();
};

}  // namespace engine
