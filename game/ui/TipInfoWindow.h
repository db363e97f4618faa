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
    static constexpr const char* kBtnClose = "Root/BG/btnClose";
    static constexpr const char* kBtnOK = "Root/BG/btnOK";
    static constexpr const char* kTxtTitle = "Root/BG/title";
    static constexpr const char* kTxtBtn = "Root/BG/btnOK/Text";
    static constexpr const char* kImgIcon = "Root/BG/icon";

    ~TipInfoWindow() override {
        if (instance == this) instance = nullptr;
    }

    static T* Instance() {
        if (!instance)
            instance = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(Util::SimpleTypeName<T>()));
        return instance;
    }

    engine::Button* btnClose = nullptr;
    engine::Button* btnOK = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtBtn = nullptr;
    engine::Image* imgIcon = nullptr;
    // The tip shown.
    TipInfo* tipInfo = nullptr;

    void InitCtrl() override {
        btnClose = Util::GetChildControl<engine::Button>(this, kBtnClose);
        btnOK = Util::GetChildControl<engine::Button>(this, kBtnOK);
        txtTitle = Util::GetChildControl<engine::Text>(this, kTxtTitle);
        txtBtn = Util::GetChildControl<engine::Text>(this, kTxtBtn);
        imgIcon = Util::GetChildControl<engine::Image>(this, kImgIcon);
    }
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
