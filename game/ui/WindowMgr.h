#pragma once
// Opens and closes windows by class name. A window is built on first use and
// kept for the rest of the process; each belongs to a group (the game state
// that owns it) so a state switch can close a whole group at once.
//
// This first version only creates each window as a named, inactive scene
// object under the interface root and tracks which are open; the window
// framework builds them from their templates.
#include <map>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

class WindowMgr : public Singleton<WindowMgr> {
public:
    struct WindowRecord {
        engine::GameObject* go = nullptr;
        int group = -1;
        bool open = false;
    };

    engine::GameObject* OpenWindow(const std::string& className);
    void CloseWindow(const std::string& className);
    void CloseGroupWindow(int group);
    bool IsOpen(const std::string& className) const;
    // Open windows in opening order.
    std::vector<std::string> OpenWindows() const;

    // The group a window belongs to (the game state whose windows it is).
    static int GroupOf(const std::string& className);

private:
    std::map<std::string, WindowRecord> m_windows;
    std::vector<std::string> m_openOrder;
    engine::GameObject* m_root = nullptr;
};
