/*
 * Holds the process-wide store in one slot, which Get fills on demand and Set and Release change.
 */
#include "engine/prefs/PreferenceStore.h"

namespace engine {

std::unique_ptr<PreferenceStore>& Prefs::Slot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

PreferenceStore& Prefs::Get() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<MemoryPreferenceStore>();
    return *slot;
}

void Prefs::Set(std::unique_ptr<PreferenceStore> store) {
    // Destroys the store installed before, so references from an earlier Get end here.
    Slot() = std::move(store);
}

std::unique_ptr<PreferenceStore> Prefs::Release() {
    // The move leaves the slot null, which makes the next Get build a fresh store.
    return std::move(Slot());
}

}  // namespace engine
