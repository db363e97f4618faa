// FileSystem::Real(): the POSIX implementation behind the preference store.
#include "engine/prefs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

// Keeps no state of its own: every call takes a path, and Read, Write and SyncPath close the
// descriptor they open on each way out. Failures come back as a status or false; nothing is logged
// or thrown here, so the caller decides what a failure means.
class PosixFileSystem final : public FileSystem {
public:
    ReadStatus Read(const std::filesystem::path& path, std::string& out) override {
        out.clear();
        // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either. Other failures, such as EACCES, must stay apart from Missing: a caller that took
        // them for "no file yet" could overwrite data that is still there.
        if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Error;
        struct stat st {};
        // Checked on the open descriptor, not on the path, so the answer holds for the very file
        // that is read below even if the name is replaced meanwhile.
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return ReadStatus::Error;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return ReadStatus::NotRegular;
        }
        // The limit itself is allowed: 33554432 bytes pass, one more is TooLarge.
        if (static_cast<uint64_t>(st.st_size) > kMaxReadBytes) {
            ::close(fd);
            return ReadStatus::TooLarge;
        }
        out.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                // A signal arrived before any byte was read; nothing is lost by asking again.
                if (errno == EINTR) continue;
                ::close(fd);
                // A failure halfway never hands the caller part of a file.
                out.clear();
                return ReadStatus::Error;
            }
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
            // st_size was only a snapshot, so the limit is applied again to what really arrived.
            // `out` can pass it by at most one buffer before the loop stops.
            if (out.size() > kMaxReadBytes) {  // it grew while being read
                ::close(fd);
                out.clear();
                return ReadStatus::TooLarge;
            }
        }
        ::close(fd);
        return ReadStatus::Ok;
    }

    // Writes in place: the old content is gone once open succeeds, so a false answer after that
    // can leave the file empty or half written. Empty `data` skips the loop and leaves an empty
    // file.
    bool Write(const std::filesystem::path& path, std::string_view data) override {
        // Never through a symlink, and never blocking on a FIFO left at the name.
        int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        size_t done = 0;
        // write may take fewer bytes than offered. With 10 bytes of which 4 are taken, the next
        // round offers the remaining 6 from offset 4.
        while (done < data.size()) {
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                ::close(fd);
                return false;
            }
            done += static_cast<size_t>(n);
        }
        // close can report a delayed write error (NFS, full disk).
        return ::close(fd) == 0;
    }

    bool Sync(const std::filesystem::path& path) override { return SyncPath(path, O_RDONLY); }

    // O_DIRECTORY makes the open fail when the path is not a folder.
    bool SyncDir(const std::filesystem::path& dir) override { return SyncPath(dir, O_RDONLY | O_DIRECTORY); }

    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    bool Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // link fails with EEXIST when `to` is taken, so unlike Rename it can never replace a file.
        return ::link(from.c_str(), to.c_str()) == 0;
    }

    bool Remove(const std::filesystem::path& path) override {
        // unlink refuses a folder with EISDIR on Linux and EPERM on other POSIX systems. EPERM can
        // also concern a plain file; rmdir then fails and the answer is false.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        // A folder in the file's place: removed when it is empty, never its contents.
        if (errno == EISDIR || errno == EPERM) return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
        return false;
    }

    bool Exists(const std::filesystem::path& path) override {
        struct stat st {};
        // Follows symlinks, so a dangling link counts as absent, as does a path that cannot be
        // examined.
        return ::stat(path.c_str(), &st) == 0;
    }

    bool CreateDirectories(const std::filesystem::path& dir) override {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // The result of create_directories is not used because it is false when the folder already
        // existed; what counts is that a folder is there now.
        return !ec && std::filesystem::is_directory(dir, ec);
    }

private:
    static bool SyncPath(const std::filesystem::path& path, int flags) {
        int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0) return false;
        int rc;
        do rc = ::fsync(fd);
        while (rc != 0 && errno == EINTR);
        ::close(fd);
        return rc == 0;
    }
};

}  // namespace

FileSystem& FileSystem::Real() {
    // Built on the first call and shared by all callers, which works because the class holds no
    // state.
    static PosixFileSystem fs;
    return fs;
}

}  // namespace engine
