#pragma once
// Util: small static helpers used by every view and window.
//
//   children and components  - GetChildControl, AddMissingComponent, SetExpandActive
//   placement                - SetPos*/SetLocalPos*/SetRot*/SetLocalRot*/SetScale*
//   vectors                  - Set, Add, Subtract
//   parsing                  - TryDoubleParse (en-US number text)
//   names                    - SimpleTypeName<T> (class name without namespaces)
//   texts                    - SetText / SetTextFormat (through the label's LangProxy), dates
//   sprites and colours      - SetSprite (cached lookup in "Atlas/<atlas>"), SetAlpha, SetRGB
//   interface placement      - SetAnchoPosX/Y, SetAnchoX/Y
//   pointer                  - AddListener / RemoveListener on an event trigger
#include <string>
#include <string_view>
#include <typeinfo>

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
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

class Util {
public:
    // Component T of the descendant at `path` below `obj` ("BG/btnClose"),
    // nullptr when the object, the child or the component is missing.
    template <class T>
    static T* GetChildControl(engine::GameObject* obj, std::string_view path) {
        if (!obj) return nullptr;
        engine::GameObject* child = obj->Find(path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(engine::Transform* obj, std::string_view path) {
        return obj ? GetChildControl<T>(obj->gameObject(), path) : nullptr;
    }
    template <class T>
    static T* GetChildControl(engine::Component* obj, std::string_view path) {
        return obj ? GetChildControl<T>(obj->gameObject(), path) : nullptr;
    }

    // The object's T, added first when it has none; nullptr for a missing object.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* comp) {
        return comp ? AddMissingComponent<T>(comp->gameObject()) : nullptr;
    }

    // Changes the object's own active flag only when it differs from isShow.
    static void SetExpandActive(engine::GameObject* go, bool isShow);
    static void SetExpandActive(engine::Component* comp, bool isShow);

    // Replace one component of the world or local position, keep the others.
    static void SetPosX(engine::Transform* trans, float v);
    static void SetPosY(engine::Transform* trans, float v);
    static void SetPosZ(engine::Transform* trans, float v);
    static void SetLocalPosX(engine::Transform* trans, float v);
    static void SetLocalPosY(engine::Transform* trans, float v);
    static void SetLocalPosZ(engine::Transform* trans, float v);
    // Replace one world or local rotation angle (degrees), keep the others.
    static void SetRotX(engine::Transform* trans, float angle);
    static void SetRotY(engine::Transform* trans, float angle);
    static void SetRotZ(engine::Transform* trans, float angle);
    static void SetLocalRotX(engine::Transform* trans, float angle);
    static void SetLocalRotY(engine::Transform* trans, float angle);
    static void SetLocalRotZ(engine::Transform* trans, float angle);
    // Local scale (scale, scale, scale), or one component of it.
    static void SetScale(engine::Transform* trans, float scale);
    static void SetScaleX(engine::Transform* trans, float v);
    static void SetScaleY(engine::Transform* trans, float v);
    static void SetScaleZ(engine::Transform* trans, float v);

    // Overwrites vec with setVec.
    static void Set(engine::Vector3& vec, const engine::Vector3& setVec) { vec = setVec; }
    static engine::Vector3 Add(const engine::Vector3& vec, float x, float y, float z) {
        return vec + engine::Vector3{x, y, z};
    }
    static engine::Vector3 Subtract(const engine::Vector3& vec, float x, float y, float z) {
        return vec - engine::Vector3{x, y, z};
    }

    // Parses a number written in the en-US culture: surrounding white space,
    // a sign, "," thousands separators, "." decimals, an exponent, and the
    // words "Infinity" / "NaN" are accepted. A value too large for a double
    // reads as infinity. False (value 0) for anything else.
    static bool TryDoubleParse(std::string_view str, double& value);

    // "TimeDelayCtrl" for TimeDelayCtrl, "FloorInfo" for game::FloorInfo,
    // "BaseComponentPool" for BaseComponentPool<Container>.
    static std::string SimpleTypeName(const std::type_info& type);
    template <class T>
    static std::string SimpleTypeName() {
        return SimpleTypeName(typeid(T));
    }

    // Interface helpers: texts through the label's LangProxy, sprites, colours,
    // anchored positions and pointer listeners. Each does nothing for a missing element.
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
