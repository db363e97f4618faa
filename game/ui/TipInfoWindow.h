#pragma once
// TipInfoWindow<T>: the shared base of the two tip dialogs (a title, an icon,
// an OK button with its label and a close button). Concrete dialogs fill in
// OnCloseClick, OnOKClick and Refresh; the base wires the two buttons while
// the window is open.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

class TipInfo;

template <class T>
class TipInfoWindow : public BaseWindow {
public:
    ~TipInfoWindow() override {
        if (instance == this) instance = nullptr;
    }

    static T* Instance() {
        if (!instance)
            instance = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(Util::SimpleTypeName<T>()));
        return instance;
    }

    Control<engine::Button> btnClose{this, "Root/BG/btnClose"};
    Control<engine::Button> btnOK{this, "Root/BG/btnOK"};
    Control<engine::Text> txtTitle{this, "Root/BG/title"};
    Control<engine::Text> txtBtn{this, "Root/BG/btnOK/Text"};
    Control<engine::Image> imgIcon{this, "Root/BG/icon"};
    // The tip shown.
    TipInfo* tipInfo = nullptr;

    void InitMsg() override {
        if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
        if (btnOK) btnOK->onClick.AddListener([this] { OnOKClick(); }, this);
    }
    void ClearMsg() override {
        if (btnClose) btnClose->onClick.RemoveListeners(this);
        if (btnOK) btnOK->onClick.RemoveListeners(this);
    }

    virtual void OnCloseClick() {}
    virtual void OnOKClick() {}
    virtual void Refresh() {}

protected:
    static inline T* instance = nullptr;
};
