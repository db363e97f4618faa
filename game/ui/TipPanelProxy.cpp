/*
 * Keeps the tip column filled and sized. A ShowTip message takes a free button or creates one,
 * hands it the tip, then updates the column height and asks the left panel for a new layout.
 * Buttons stay in viewList after use, so the list grows only when a tip arrives while all of them
 * are taken.
 */
#include "game/ui/TipPanelProxy.h"

#include "engine/resources/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindow.h"

void TipPanelProxy::InitCtrl() {
    if (tipTemplate) tipTemplate->SetActive(false);
}

void TipPanelProxy::SetData() {
    // activeCount starts at -1, so the first call sets the height even with no buttons shown.
    RefreshHeight();
    m_subs.Add(Send::RegisterMsg<SendType::ShowTip, &TipPanelProxy::OnShowTip>(this));
}

void TipPanelProxy::ClearData() {
    m_subs.Clear();
}

void TipPanelProxy::OnShowTip(TipInfo* tipInfo) {
    if (TipBtnView* view = GetTipView()) view->Show(tipInfo);
    RefreshHeight();
    Send::SendMsg<SendType::RefreshLeftPanelLayout>();
}

TipBtnView* TipPanelProxy::GetTipView() {
    for (auto it = viewList.rbegin(); it != viewList.rend(); ++it)
        if (!(*it)->isShow) return it->get();
    if (!tipTemplate) return nullptr;
    if (!m_pattern) {
        // Copies are made from the pattern's node in the window's template, so
        // each starts as the pattern was authored, whatever the pattern shows now.
        const engine::Template* window = LocalAssetMgr::Load_UI(this->window()->ClassName());
        // Loaded on the first need and kept for later copies.
        if (window) m_pattern = window->Part(tipTemplate.path());
        if (!m_pattern) return nullptr;
    }
    engine::GameObject* copy = m_pattern->Instantiate(tipTemplate->transform().parent());
    if (!copy) return nullptr;
    copy->name = "tip_" + std::to_string(viewList.size());
    // The button's click listener holds its TipBtnView's address; with unique_ptr that address
    // stays the same when the vector grows.
    viewList.push_back(std::make_unique<TipBtnView>(copy, this));
    return viewList.back().get();
}

int TipPanelProxy::ShownCount() const {
    int count = 0;
    for (const auto& view : viewList)
        if (view->isShow) ++count;
    return count;
}

void TipPanelProxy::RefreshHeight() {
    const int count = ShownCount();
    if (count == activeCount) return;
    activeCount = count;
    auto* rect = GetComponent<engine::RectTransform>();
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!rect || !grid) return;
    // Every button counts one spacing, the last one too: 3 buttons with cell height 80 and spacing
    // 10 give 270.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    static_cast<float>(count) * (grid->cellSize.y + grid->spacing.y));
}
