#include "game/ui/MaskItemView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void MaskItemView::SetData(engine::Transform* window) {
    if (!ItemGO || !window) return;
    ItemGO->layer = window->gameObject()->layer;
    ItemGO->name = "Mask";
    engine::Transform& mask = ItemGO->transform();
    engine::Transform* canvas = window->parent();
    if (mask.parent() != canvas) mask.SetParent(canvas, false);
    // The mask takes the window's place and the window the one above it, so
    // the mask covers everything of the canvas that lies below the window.
    const int index = window->GetSiblingIndex();
    mask.SetSiblingIndex(index);
    window->SetSiblingIndex(mask.GetSiblingIndex() + 1);
    State = UIMaskState::Use;
    ItemGO->SetActive(true);
}

void MaskItemView::Release() {
    State = UIMaskState::None;
    if (ItemGO) ItemGO->SetActive(false);
}
