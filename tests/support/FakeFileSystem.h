#pragma once
// FakeFileSystem: the preference store's file operations in memory, for
// tests that damage files, fail single steps or cut the power mid-flush.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/FileSystem.h"

// An in-memory file system that can fail one chosen operation, or "crash":
// from a chosen operation on nothing more happens. After a crash, Reboot can
// tear every file whose data was never synced, as a power cut would.
class FakeFileSystem : public engine::FileSystem {
public:
    struct File {
        std::string data;
        bool synced = false;
    };
    std::map<std::string, File> files;
    // Paths that read as something other than their data (no permission, a
    // FIFO, a huge file), whatever `files` holds for them.
    std::map<std::string, ReadStatus> readAs;
    // Folders with files in them: Remove cannot clear them, Rename cannot replace them.
    std::set<std::string> stuck;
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
        if (auto odd = readAs.find(p.string()); odd != readAs.end()) return odd->second;
        auto it = files.find(p.string());
        if (it == files.end()) return ReadStatus::Missing;
        out = it->second.data;
        return ReadStatus::Ok;
    }
    bool Write(const std::filesystem::path& p, std::string_view data) override {
        if (!Step("write " + p.filename().string())) return false;
        if (readAs.count(p.string())) return false;  // not a regular file we may write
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
        if (it == files.end() || stuck.count(to.string())) return false;
        File f = it->second;
        files.erase(it);
        readAs.erase(to.string());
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
        if (stuck.count(p.string())) return false;
        files.erase(p.string());
        readAs.erase(p.string());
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
