#pragma once
// The browser's save: the preference store's folder in IndexedDB (database
// "quayside", object store "files", one record per file), through a
// KeyValueFileSystem, so FilePreferenceStore keeps its own format there.
//
// The records are read before main runs (WebStorage.pre.js starts reading
// while the page fetches the game and holds start-up until it is done);
// every commit replaces them all in one readwrite transaction with strict
// durability. A browser without IndexedDB (storage blocked) still runs the
// game, unsaved, with the reason logged; commits keep failing and retrying.
#include <memory>
#include <string>

#include "engine/prefs/KeyValueFileSystem.h"

namespace engine {

class WebStorage final : public KeyValueFileSystem::Backend {
public:
    // Takes the records the page read and makes the file system over them.
    static std::unique_ptr<WebStorage> Open();
    ~WebStorage() override;
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    KeyValueFileSystem& Files() { return *m_files; }
    // Why reading the store failed when the page opened; empty when it did not.
    const std::string& OpenProblem() const { return m_openProblem; }
    // Commits again now when the latest commit failed (the page is being hidden).
    void RetryNow();

    void Commit(uint64_t sequence, const KeyValueFileSystem::Files& files) override;

private:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    explicit WebStorage(PrivateTag) {}

private:
    std::unique_ptr<KeyValueFileSystem> m_files;
    std::string m_openProblem;
};

}  // namespace engine
