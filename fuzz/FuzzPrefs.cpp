// The preference store's loader on any bytes: FilePreferenceStore::Decode on
// the input as a whole file and on the input as the body of a file with a
// correct header (so the fuzzer reaches the JSON past the checksum), then the
// store opened from an in-memory folder holding both (prefs.dat and the
// backup), flushed, and opened again.
// Properties: whatever decodes encodes to a file that decodes to the same
// values; what a store writes, a store opens with the same values; a save it
// must leave alone (from a newer version) is never written over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::FilePreferenceStore;

// A folder in memory: every step succeeds.
class MemoryFileSystem : public engine::FileSystem {
public:
    std::map<std::filesystem::path, std::string> files;

    ReadStatus Read(const std::filesystem::path& path, std::string& out) override {
        auto it = files.find(path);
        if (it == files.end()) return ReadStatus::Missing;
        out = it->second;
        return ReadStatus::Ok;
    }
    bool Write(const std::filesystem::path& path, std::string_view data) override {
        files[path] = std::string(data);
        return true;
    }
    bool Sync(const std::filesystem::path&) override { return true; }
    bool SyncDir(const std::filesystem::path&) override { return true; }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from);
        if (it == files.end()) return false;
        files[to] = std::move(it->second);
        files.erase(from);
        return true;
    }
    bool Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from);
        if (it == files.end() || files.count(to)) return false;
        files[to] = it->second;
        return true;
    }
    bool Remove(const std::filesystem::path& path) override {
        files.erase(path);
        return true;
    }
    bool Exists(const std::filesystem::path& path) override { return files.count(path) != 0; }
    bool CreateDirectories(const std::filesystem::path&) override { return true; }
};

// `body` as a file with a correct header.
std::string Framed(std::string_view body) {
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx",
                  static_cast<unsigned long long>(FilePreferenceStore::Checksum(body)));
    return std::string(FilePreferenceStore::kMagic) + " " +
           std::to_string(FilePreferenceStore::kFormatVersion) + " " + std::to_string(body.size()) + " " +
           sum + "\n" + std::string(body);
}

void RoundTrip(std::string_view text) {
    std::map<std::string, FilePreferenceStore::Value> values, again;
    std::string error;
    if (!FilePreferenceStore::Decode(text, values, error)) {
        fuzz::Check(values.empty(), "a refused file left values behind");
        fuzz::Check(!error.empty(), "a refused file gave no reason");
        return;
    }
    const std::string encoded = FilePreferenceStore::Encode(values);
    fuzz::Check(FilePreferenceStore::Decode(encoded, again, error), "an encoded file does not decode");
    fuzz::Check(FilePreferenceStore::Encode(again) == encoded, "values changed through encode and decode");
}

// Every value of a store, written in the file form (NaN-safe comparison).
std::string Snapshot(const FilePreferenceStore& store) {
    std::map<std::string, FilePreferenceStore::Value> values;
    for (const std::string& key : store.Keys()) {
        switch (store.TypeOf(key)) {
            case engine::PrefType::Int:
                values[key] = store.GetInt(key);
                break;
            case engine::PrefType::Float:
                values[key] = store.GetFloat(key);
                break;
            default:
                values[key] = store.GetString(key);
                break;
        }
    }
    return FilePreferenceStore::Encode(values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RoundTrip(input);
    const std::string framed = Framed(input);
    RoundTrip(framed);

    MemoryFileSystem fs;
    const std::filesystem::path dir = "/fuzz";
    fs.files[dir / FilePreferenceStore::kFileName] = std::string(input);
    fs.files[dir / FilePreferenceStore::kBackupName] = framed;
    std::string before;
    {
        FilePreferenceStore store(dir, &fs);
        store.SetInt("fuzz.touched", 1);  // something to write
        if (store.Problem() != engine::StoreProblem::None) {
            // A save this build cannot read (a newer version) is never written over.
            const auto files = fs.files;
            fuzz::Check(!store.Flush(), "a store that leaves its files alone reported a flush");
            fuzz::Check(fs.files == files, "a save left alone was written over");
            return 0;
        }
        fuzz::Check(store.Flush(), "a flush to a folder that never fails failed");
        before = Snapshot(store);
    }
    FilePreferenceStore reopened(dir, &fs);
    fuzz::Check(reopened.source() == FilePreferenceStore::Source::Main, "the file just written is not read");
    fuzz::Check(Snapshot(reopened) == before, "a reopened store has other values than were written");
    return 0;
}
