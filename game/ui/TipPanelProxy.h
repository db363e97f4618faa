#pragma once
// TipPanelProxy: the tip column of the main screen's left panel. Each ShowTip
// puts a button in the column (a free one when there is one, else a new copy
// of the hidden pattern "tip"), and the column is as tall as its shown
// buttons; it changes its height only when their number changes.
#include <memory>
#include <vector>

#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Subscription.h"
#include "game/ui/Control.h"
#include "game/ui/TipBtnView.h"

class TipInfo;

class TipPanelProxy : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    // The pattern of the tip buttons, hidden; its two parts are checked with the window.
    Control<engine::GameObject> tipTemplate{this, "tip"};
    Control<engine::Button> tipTemplateButton{this, "tip/BtnInformation"};
    Control<engine::Image> tipTemplateIcon{this, "tip/BtnInformation/Image"};
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    int activeCount = -1;

    // Once, when the window is built: hides the pattern.
    void InitCtrl();
    // Sizes the column and subscribes ShowTip.
    void SetData();
    void ClearData();
    // The last button that shows no tip; a new copy of the pattern when every one is in use.
    TipBtnView* GetTipView();
    // Column height = shown buttons × (cell height + vertical spacing) of its
    // grid, when that number changed.
    void RefreshHeight();
    int ShownCount() const;

private:
    void OnShowTip(TipInfo* tipInfo);

    std::unique_ptr<engine::Template> m_pattern;
    Subscriptions m_subs;
};
