#pragma once
// TipBtnView: one button of the main screen's tip column, a copy of the
// column's hidden "tip" pattern. It shows one tip at a time and is reused for
// the next tip once pressed.
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
inline namespace widgets {
class Image;
}
}  // namespace engine

class TipInfo;
class TipPanelProxy;

class TipBtnView {
public:
    // Wraps the copy `go` of the pattern; the owner is the column. The
    // button's listener lives as long as the button (both go with the window).
    TipBtnView(engine::GameObject* go, TipPanelProxy* owner);
    TipBtnView(const TipBtnView&) = delete;
    TipBtnView& operator=(const TipBtnView&) = delete;

    engine::GameObject* go = nullptr;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    engine::Button* btnTip = nullptr;  // "BtnInformation"
    engine::Image* imgIcon = nullptr;  // "BtnInformation/Image"
    int factoryID = 0;
    TipPanelProxy* tipPanel = nullptr;

    // Shows `tip` as the last button of the column.
    void Show(TipInfo* tip);
    // Opens the tip's window, then frees the button for the next tip.
    void OnClick();
};
