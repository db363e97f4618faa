/*
 * Sets texts, sprites, colours, positions and pointer listeners on elements that may be null.
 * Language texts all pass through SetTextFormat, which gives key and arguments to the label's
 * LangProxy rather than writing the label. Dates take the other path: they blank the proxy and
 * write the label directly.
 */
#include "game/ui/UIUtil.h"

#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AssetMgr.h"
#include "game/core/Util.h"
#include "game/data/LangProxy.h"

void UIUtil::SetText(engine::Text* text, const std::string& str) {
    SetTextFormat(text, str, {});
}

void UIUtil::SetText(engine::Text* text, const std::string& str, const FormatArgs& objs) {
    SetTextFormat(text, str, objs);
}

void UIUtil::SetTextFormat(engine::Text* text, const std::string& str, const FormatArgs& objs) {
    if (!text) return;
    Util::AddMissingComponent<LangProxy>(text)->SetData(str, objs);
}

void UIUtil::SetText(engine::Text* text, const DateParts& date) {
    if (!text) return;
    // A date is no language key: shown as it is, and any proxy stops overwriting it.
    if (LangProxy* proxy = text->gameObject()->GetComponent<LangProxy>()) proxy->SetData("");
    // Written after the proxy is blanked, so the date is what remains on the label. Year 2024,
    // month 11, day 25 gives "2024-11-25".
    text->SetText(StringFormat::Format("{0}-{1}-{2}", {date.year, date.month, date.day}));
}

void UIUtil::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                       bool setNative) {
    if (!image) return;
    engine::SpriteRef sprite = AssetMgr::Instance().GetSprite("Atlas/" + atlasName, spriteName);
    if (!sprite) engine::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    // Assigned even when null, so a failed lookup does not leave the previous picture showing as
    // if it were the right one.
    image->sprite = sprite;
    // Has to follow the assignment, since the native size comes from the sprite the image now
    // holds.
    if (setNative) image->SetNativeSize();
}

void UIUtil::SetAlpha(engine::Graphic* graphic, float a) {
    if (graphic) graphic->color.a = a;
}

void UIUtil::SetRGB(engine::Graphic* graphic, const engine::Color& color) {
    if (!graphic) return;
    graphic->color.r = color.r;
    graphic->color.g = color.g;
    graphic->color.b = color.b;
}

void UIUtil::SetAnchoPosX(engine::RectTransform* rt, float v) {
    if (!rt) return;
    // This is a copy, so the change reaches the element only through SetAnchoredPosition; y goes
    // back as it was read.
    engine::Vector2 p = rt->anchoredPosition();
    p.x = v;
    rt->SetAnchoredPosition(p);
}

void UIUtil::SetAnchoPosY(engine::RectTransform* rt, float v) {
    if (!rt) return;
    engine::Vector2 p = rt->anchoredPosition();
    p.y = v;
    rt->SetAnchoredPosition(p);
}

engine::ListenerId UIUtil::AddListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                                       std::function<void(engine::PointerEventData&)> action,
                                       const void* owner) {
    // Without a trigger nothing is added and the id returned is 0.
    return eventTrigger ? eventTrigger->AddListener(eventType, std::move(action), owner) : 0;
}

void UIUtil::RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                            engine::ListenerId action) {
    if (eventTrigger) eventTrigger->RemoveListener(eventType, action);
}

// Needs no stored id, but covers one event type per call: an owner listening for two types must
// call it twice.
void UIUtil::RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                            const void* owner) {
    if (eventTrigger) eventTrigger->RemoveListeners(eventType, owner);
}
