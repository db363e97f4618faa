#pragma once
// Canvas: the root of a tree of interface elements, and a drawing layer.
//
// A root canvas in screen space covers the screen: its RectTransform is sized
// to the screen divided by the scale of its CanvasScaler, and its Transform
// is placed at the screen's centre with that scale, so world positions of its
// elements are screen pixels. A world-space canvas is placed by its own
// Transform and sized by its RectTransform; it needs `worldCamera` (the view
// projection of the camera it is seen through) to be hit by taps.
//
// Layers: root canvases, and nested canvases with overrideSorting, are the
// sorting groups. Screen-space groups are drawn over world-space ones; within
// each kind a higher sortingOrder is drawn later (on top), and equal orders
// keep the order of the scene hierarchy. Inside a group, later siblings are
// drawn over earlier ones.
//
// UpdateLayout runs the layout pass of a root canvas: the screen size and
// scale, content size fitters, layout groups and recycling lists (top-down),
// and the Transform of every RectTransform. It runs every LateUpdate, before
// every raycast and before drawing.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class Scene;

enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;
    // A nested canvas with overrideSorting is its own sorting group.
    bool overrideSorting = false;
    // World space: view-projection matrix (GL clip space) of the camera.
    std::function<Matrix4()> worldCamera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose group this canvas's elements are drawn and hit in.
    Canvas* sortingGroup() const;
    // Scale of the root canvas's CanvasScaler for the current screen (1 without one).
    float scaleFactor() const;
    // Size of the root canvas in canvas units (720 x 1280 on the reference screen).
    Vector2 size() const;
    RenderMode effectiveRenderMode() const;

    // World space to canvas space (origin at the root's bottom-left corner,
    // canvas units) and back.
    Matrix4 WorldToCanvasSpace() const;
    Matrix4 CanvasToWorld() const;
    // The root canvas's own space to canvas space: a move by its rect's corner.
    Matrix4 RootToCanvasSpace() const;

    // Layout pass of this canvas's root (see above).
    void UpdateLayout();
    // Commands of this sorting group, in drawing order; nested sorting groups
    // are left out (they have their own lists). Lays the canvas out first
    // unless its LateUpdate already did in this frame.
    void BuildDrawList(UiDrawList& out);

    // Every enabled canvas of the current scene, in the order they were
    // enabled (the scene's renderables: a canvas joins in OnEnable and leaves
    // in OnDisable).
    static const std::vector<Canvas*>& All();
    // Sorting groups bottom to top: world space first, then screen space; of
    // the current scene, or of `scene`.
    static std::vector<Canvas*> SortingGroupsInDrawOrder();
    static std::vector<Canvas*> SortingGroupsInDrawOrder(const Scene& scene);
    // Layout pass of every root canvas of the current scene.
    static void UpdateAllLayouts();

private:
    void ApplyScreen();
    // The layout pass of this canvas, known to be a root.
    void LayOutAsRoot();

    // The frame whose LateUpdate laid this root canvas out: drawing in that
    // same frame (the renderer right after the engine's tick) need not lay
    // it out again.
    long long m_laidOutInFrame = -1;
};

}  // namespace engine
