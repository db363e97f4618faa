#pragma once
// UIRootTwoD: the interface root, one screen canvas per window layer, drawn
// in the order of the scene (normal lowest):
//   "NormalPanel", "ModalPanel", "TipsPanel", "Guide", "SystemPanel".
// It places windows on the canvas of their layer, keeps the canvas scalers
// matched to the screen's shape, and turns the back key (Esc) into closing
// the top window.
#include "engine/scene/Component.h"
#include "game/ui/WindowInfo.h"

namespace engine {
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

class BaseWindow;

class UIRootTwoD : public engine::Component {
public:
    ~UIRootTwoD() override;

    // The layer canvases in drawing order, bottom first.
    static constexpr const char* kCanvasNames[5] = {"NormalPanel", "ModalPanel", "TipsPanel", "Guide",
                                                    "SystemPanel"};

    // The live root, null when there is none.
    static UIRootTwoD* Instance();
    // The live root, made from "ui/Prefab/UIRootTwoD" when there is none (a
    // bare root built in code when that template is missing or broken).
    static UIRootTwoD* Ensure();

    // Frame-rate cap the root asks for.
    int MaxRate = 60;
    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* guideCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;
    // The rectangle of the normal canvas (screen-position conversions).
    engine::RectTransform* normalCanvasRT = nullptr;

    // A second root destroys itself at once and logs "UIRootTwoD already exists".
    void Awake() override;
    // Follows screen-shape changes and the back key.
    void Update() override;

    // Parents the window to the canvas of its layer, keeping its local placement.
    void SortWindow(BaseWindow* window);
    // The canvas transform of a layer (null for an unknown layer or a missing canvas).
    engine::Transform* CanvasTransform(WindowType type) const;

    // Match height (1) when the screen's width / height is above 0.7, else width (0).
    static float MatchFor(float screenWidth, float screenHeight);
    void ApplyScalers();

    static void Register();

private:
    static UIRootTwoD* BuildBare();
    int m_screenW = -1;
    int m_screenH = -1;
};
