#pragma once
// MaskItemView: one darkening mask placed directly below a modal window.
// Masks are made once by WindowMgr, handed from window to window and never
// destroyed.
#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

enum class UIMaskState : int32_t { None = 0, Use = 1 };

class MaskItemView {
public:
    explicit MaskItemView(engine::GameObject* itemGO) : ItemGO(itemGO) {}

    engine::GameObject* ItemGO = nullptr;
    UIMaskState State = UIMaskState::None;

    // Puts the mask on the window's canvas directly below the window (the
    // window moves up one place), gives it the window's layer, marks it in use
    // and shows it.
    void SetData(engine::Transform* window);
    // Marks the mask free and hides it.
    void Release();
};
