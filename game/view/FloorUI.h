#pragma once
// FloorUI: the upgrade panel floating over one floor ("uiUpgradeCrane" of the
// floor object). It shows the income per second, the level, the step stars and
// their progress, the upgrade price (or "Max", or the prestige button), and
// upgrades the floor when its button is tapped. It is closed until the player
// taps the floor; while open it turns to face the camera every frame.
//
// Texts and colours are written on refresh calls only, visibility changes only
// when the state differs.
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
class UiParticleEmitter;
inline namespace widgets {
class Image;
}
}  // namespace engine

class FloorInfo;
class FloorView;

class FloorUI {
public:
    static constexpr const char* star_light = "#FFE745";
    static constexpr const char* star_dark = "#522C87";

    // Wraps the panel object ("uiUpgradeCrane") and finds its parts.
    explicit FloorUI(engine::GameObject* go);
    FloorUI(const FloorUI&) = delete;
    FloorUI& operator=(const FloorUI&) = delete;

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    FloorView* floorView = nullptr;
    FloorInfo* floorInfo = nullptr;

    engine::GameObject* bgGO = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Image* fillBG = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Image* imgMedal = nullptr;
    engine::Image* imgBtn = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Text* txtCost = nullptr;
    engine::GameObject* unableGO = nullptr;
    engine::GameObject* maxGO = nullptr;
    engine::Text* txtIncome = nullptr;
    engine::Button* btnReset = nullptr;
    engine::Transform* startsTR = nullptr;
    // The coin burst of a successful upgrade.
    engine::UiParticleEmitter* psCoin = nullptr;
    std::vector<engine::Image*> starList;
    engine::Tween scaleTW;

    void SetData(FloorView* _floorView);
    // Forgets the view and the model and deactivates the panel.
    void ClearData();
    void Refresh();
    void RefreshIncome();
    void Show(bool isShow);
    // Every frame: while open, face the camera.
    void m_Update();
    void SetStar();
    void UpgradeEffect();
    engine::GameObject* GetUpgradeBtn() const;

    void OnUpgradeClick();
    void OnResetClick();

    // The paths of the panel's parts below "uiUpgradeCrane" (the content check reads them).
    static std::vector<std::string> ContentPaths();

private:
    void FindParts();
};
