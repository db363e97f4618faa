/*
 * Moves saved files between the page script's Module.qsStorage and a KeyValueFileSystem in memory.
 * Open copies in what the script has already loaded, so loading must be finished before it runs.
 * Commit stages files and starts a numbered transaction; its outcome comes back later through
 * qs_storage_commit_ended, which finds the file system through g_storage.
 */
#include "engine/platform/WebStorage.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

WebStorage* g_storage = nullptr;  // where the transactions' outcomes go

EM_JS(int, qs_storage_loaded_count, (), { return Module.qsStorage.loaded.length; });
EM_JS(int, qs_storage_loaded_size, (int i), { return Module.qsStorage.loaded[i][1].length; });
// Counts UTF-8 bytes, plus one for the terminator stringToUTF8 writes.
EM_JS(int, qs_storage_loaded_name_size, (int i),
      { return lengthBytesUTF8(Module.qsStorage.loaded[i][0]) + 1; });
EM_JS(void, qs_storage_loaded_copy, (int i, char* name, int nameCapacity, char* data), {
    var entry = Module.qsStorage.loaded[i];
    stringToUTF8(entry[0], name, nameCapacity);
    HEAPU8.set(entry[1], data);
});
EM_JS(int, qs_storage_problem, (char* out, int capacity), {
    stringToUTF8(Module.qsStorage.problem || "", out, capacity);
    return Module.qsStorage.problem ? 1 : 0;
});
EM_JS(void, qs_storage_forget_loaded, (), { Module.qsStorage.loaded = []; });
// slice copies the bytes out of the heap, so the caller's buffers need not outlive the call.
EM_JS(void, qs_storage_stage, (const char* name, const char* data, int size), {
    Module.qsStorage.staged.push([ UTF8ToString(name), HEAPU8.slice(data, data + size) ]);
});
EM_JS(void, qs_storage_commit, (unsigned sequence), { Module.qsStorage.commit(sequence); });

}  // namespace

// A transaction ended: `ok` 1 when it completed, else `reason` names the error.
extern "C" EMSCRIPTEN_KEEPALIVE void qs_storage_commit_ended(unsigned sequence, int ok, const char* reason) {
    // An outcome that arrives after the storage is destroyed is dropped.
    if (g_storage) g_storage->Files().CommitEnded(sequence, ok != 0, reason ? reason : "");
}

std::unique_ptr<WebStorage> WebStorage::Open() {
    auto storage = std::make_unique<WebStorage>(PrivateTag{});
    char problem[512] = {};
    // A read problem is kept and logged, but Open still returns a usable storage.
    if (qs_storage_problem(problem, sizeof problem)) {
        storage->m_openProblem = problem;
        Log::Error(std::string("Preferences: the browser's IndexedDB cannot be read (") + problem +
                   "); this game starts fresh and may not be saved");
    }
    KeyValueFileSystem::Files files;
    const int count = qs_storage_loaded_count();
    for (int i = 0; i < count; ++i) {
        std::string name(static_cast<size_t>(qs_storage_loaded_name_size(i)), '\0');
        std::string data(static_cast<size_t>(qs_storage_loaded_size(i)), '\0');
        qs_storage_loaded_copy(i, name.data(), static_cast<int>(name.size()), data.data());
        // Cuts the terminator off: "a.txt" was copied into 6 bytes and ends up 5 long.
        name.resize(name.find('\0'));
        files[std::move(name)] = std::move(data);
    }
    // Frees the script's copies; a later Open would not find these entries again.
    qs_storage_forget_loaded();
    storage->m_files = std::make_unique<KeyValueFileSystem>(std::move(files), storage.get());
    g_storage = storage.get();
    return storage;
}

WebStorage::~WebStorage() {
    // If a newer Open has taken over g_storage, destroying the older storage must leave that
    // pointer alone.
    if (g_storage == this) g_storage = nullptr;
}

void WebStorage::Commit(uint64_t sequence, const KeyValueFileSystem::Files& files) {
    // Every file is staged before the single commit call, so they share one sequence number.
    for (const auto& [name, data] : files)
        qs_storage_stage(name.c_str(), data.data(), static_cast<int>(data.size()));
    qs_storage_commit(static_cast<unsigned>(sequence));
}

void WebStorage::RetryNow() {
    m_files->RetryNow();
}

}  // namespace engine
