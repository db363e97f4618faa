#pragma once
// BaseWindowWrapper<T>: gives a concrete window class T a typed accessor.
// Instance() fetches the window from WindowMgr (building it, closed, on first
// use) and never opens it:
//
//   WindowMgr::Instance().OpenWindow<SettingWindow>();
//   MsgTipWindow::Instance()->ShowTip("Not much cash");   // opens itself
#include "game/core/Util.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    ~BaseWindowWrapper() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // The window, null when it cannot be built (its template is missing).
    static T* Instance() {
        if (!instance_)
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(Util::SimpleTypeName<T>()));
        return instance_;
    }

protected:
    static inline T* instance_ = nullptr;
};
