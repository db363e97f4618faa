#pragma once
// UIUtil: the interface helpers every view and window uses to set texts,
// sprites, colours and anchored positions; the scene helpers are in Util.
//
//   texts      - SetText / SetTextFormat (through the label's LangProxy), dates
//   sprites    - SetSprite (cached lookup in "Atlas/<atlas>")
//   colours    - SetAlpha, SetRGB
//   placement  - SetAnchoPosX/Y, SetAnchoX/Y
//   pointer    - AddListener / RemoveListener on an event trigger
// Every helper does nothing for a missing element.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "game/data/StringFormat.h"

namespace engine {
class EventTrigger;
class Graphic;
class RectTransform;
class Text;
inline namespace widgets {
class Image;
}
}  // namespace engine

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

class UIUtil {
public:
    // Shows language key `str` in `text` through its LangProxy (added when missing).
    static void SetText(engine::Text* text, const std::string& str);
    static void SetText(engine::Text* text, const std::string& str, const FormatArgs& objs);
    static void SetTextFormat(engine::Text* text, const std::string& str, const FormatArgs& objs);
    // A calendar date as "{0}-{1}-{2}" (year, month, day).
    static void SetText(engine::Text* text, const DateParts& date);

    // image sprite = the sprite `spriteName` of atlas `atlasName` (cached); a
    // missing one logs "Sprite is null <atlas>/<name>" and is still assigned.
    // With setNative the image takes the sprite's own size.
    static void SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative = false);

    // Keeps the colour, sets its alpha.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Sets red, green and blue, keeps the alpha.
    static void SetRGB(engine::Graphic* graphic, const engine::Color& color);

    // Replace one component of an element's anchored position.
    static void SetAnchoPosX(engine::RectTransform* rt, float v);
    static void SetAnchoPosY(engine::RectTransform* rt, float v);
    static void SetAnchoX(engine::RectTransform* rt, float v) { SetAnchoPosX(rt, v); }
    static void SetAnchoY(engine::RectTransform* rt, float v) { SetAnchoPosY(rt, v); }

    // Adds `action` for one pointer event type (the entry is made when
    // missing); `owner` lets RemoveListener take back everything it added.
    static engine::ListenerId AddListener(engine::EventTrigger* eventTrigger,
                                          engine::PointerEventType eventType,
                                          std::function<void(engine::PointerEventData&)> action,
                                          const void* owner = nullptr);
    static void RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                               engine::ListenerId action);
    static void RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                               const void* owner);
};
