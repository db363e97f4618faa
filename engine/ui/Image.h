#pragma once
// Image: a sprite of an atlas, or a plain colour when it has no sprite;
// drawn whole, nine-sliced, or filled to a fraction (progress bars, radial
// timers). Its preferred size is the sprite's own size.
//
// The class lives in an inline namespace: its name is the one the interface
// uses, and the inline namespace keeps its symbols apart from any other
// engine type that may share the short name.
#include "engine/scene/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {
inline namespace widgets {

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool fillCenter = true;
    bool preserveAspect = false;
    // Sliced: border size multiplier.
    float pixelsPerUnitMultiplier = 1;

    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    // Resizes the element to the sprite's own size (nothing when it is unknown).
    void SetNativeSize();

    void AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) override;
    float PreferredWidth() override { return sprite.width; }
    float PreferredHeight() override { return sprite.height; }
};

}  // namespace widgets
}  // namespace engine
