/*
 * Turns the image's fields into a single draw command, and on request resizes the element to its
 * sprite. An image that would show nothing adds no command.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {
inline namespace widgets {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || sprite.width <= 0 || sprite.height <= 0) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.height);
}

void Image::AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = DrawColor(groupAlpha);
    // Skips drawing only; Graphic's hit test ignores alpha, so an invisible image can still catch
    // taps.
    if (c.a <= 0) return;
    UiImage img;
    // A named sprite that is missing is still passed on: the renderer reports it.
    img.sprite = sprite.name;
    img.type = type;
    img.fillCenter = fillCenter;
    img.fillMethod = fillMethod;
    img.fillOrigin = fillOrigin;
    img.fillClockwise = fillClockwise;
    // The field is public and can be set without SetFillAmount, so it is clamped again here,
    // before the empty-fill test below.
    img.fillAmount = Mathf::Clamp01(fillAmount);
    img.borderScale = pixelsPerUnitMultiplier;
    img.preserveAspect = preserveAspect;
    if (type == ImageType::Filled && img.fillAmount <= 0) return;
    out.AddImage(rt->rect(), img, c, toCanvas);
}

}  // namespace widgets
}  // namespace engine
