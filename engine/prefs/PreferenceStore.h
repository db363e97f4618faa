#pragma once
// The preference store: a flat map from string keys to typed values (32-bit
// integer, 32-bit float or string) that survives restarts.
//
//   PreferenceStore        - the interface the game talks to
//   Prefs                  - the process-wide store (in memory until the app installs a file store)
// The two kinds of store come with this header for convenience:
//   MemoryPreferenceStore  - tests and the default
//   FilePreferenceStore    - "prefs.dat" in the data folder (format in docs/saves.md)
//
// Reading a key with the wrong getter (GetInt on a string entry) answers the
// default, as if the key were absent for that type.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class PrefType { None = 0, Int = 1, Float = 2, String = 3 };
// Why changes are not reaching the disk, for the player to be told.
enum class StoreProblem {
    None = 0,
    // The saved file exists but cannot be read (permissions, an I/O error):
    // it is left as it is and nothing is written for the rest of the run.
    Unreadable = 1,
    // The saved file was written by a newer version: left alone the same way.
    Newer = 2,
    // Saving keeps failing (the folder is not writable or is full, a folder
    // sits where the file goes). The values stay in memory; every flush retries.
    CannotWrite = 3,
};
// One stored value.
using PrefValue = std::variant<int32_t, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual PrefType TypeOf(const std::string& key) const = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable. False (logged) when that failed; the
    // values stay in memory and the next Flush tries again.
    virtual bool Flush() = 0;
    // All keys, sorted.
    virtual std::vector<std::string> Keys() const = 0;
    // What keeps the values from being saved; None for a store that saves.
    virtual StoreProblem Problem() const { return StoreProblem::None; }
};

class Prefs {
public:
    // The installed store; a MemoryPreferenceStore is made on first use when none is.
    static PreferenceStore& Get();
    // Installs `store` (nullptr: back to a fresh in-memory store on next Get).
    static void Set(std::unique_ptr<PreferenceStore> store);
    // Takes the installed store out (nullptr if none); Get then makes a fresh one.
    static std::unique_ptr<PreferenceStore> Release();

private:
    static std::unique_ptr<PreferenceStore>& Slot();
};

}  // namespace engine

#include "engine/prefs/FilePreferenceStore.h"    // IWYU pragma: export
#include "engine/prefs/MemoryPreferenceStore.h"  // IWYU pragma: export
