/*
 * Helpers over engine objects, plus a tolerant number parser and a type-name reader. The setters
 * do nothing on a null target, so callers may pass an optional view element straight in. The
 * single-axis transform setters all go through ReplaceComponent, which reads a vector, changes one
 * axis and writes it back. Strings for a Text are handed to a LangProxy component together with
 * their arguments, whereas a date is written to the Text directly.
 */
#include "game/core/Util.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AssetMgr.h"
#include "game/data/LangProxy.h"

using engine::Transform;
using engine::Vector3;

void Util::SetExpandActive(engine::GameObject* go, bool isShow) {
    // The current state is compared first, so a repeated call with the same value never reaches
    // SetActive.
    if (go && go->activeSelf() != isShow) go->SetActive(isShow);
}

void Util::SetExpandActive(engine::Component* comp, bool isShow) {
    if (comp) SetExpandActive(comp->gameObject(), isShow);
}

namespace {

// Get and Put are member function pointers and must name the same property: reading local and
// writing world coordinates would disturb the other two axes.
template <class Get, class Put>
void ReplaceComponent(Transform* trans, size_t axis, float v, Get get, Put put) {
    if (!trans) return;
    Vector3 value = (trans->*get)();
    value[axis] = v;
    (trans->*put)(value);
}

}  // namespace

void Util::SetPosX(Transform* t, float v) {
    // Axes count 0 for x, 1 for y and 2 for z, here and in the setters below.
    ReplaceComponent(t, 0, v, &Transform::position, &Transform::SetPosition);
}
void Util::SetPosY(Transform* t, float v) {
    ReplaceComponent(t, 1, v, &Transform::position, &Transform::SetPosition);
}
void Util::SetPosZ(Transform* t, float v) {
    ReplaceComponent(t, 2, v, &Transform::position, &Transform::SetPosition);
}
void Util::SetLocalPosX(Transform* t, float v) {
    ReplaceComponent(t, 0, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void Util::SetLocalPosY(Transform* t, float v) {
    ReplaceComponent(t, 1, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void Util::SetLocalPosZ(Transform* t, float v) {
    ReplaceComponent(t, 2, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
// The angle replaces the old one and is not added to it; the other two are written back as
// eulerAngles returned them.
void Util::SetRotX(Transform* t, float a) {
    ReplaceComponent(t, 0, a, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void Util::SetRotY(Transform* t, float a) {
    ReplaceComponent(t, 1, a, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void Util::SetRotZ(Transform* t, float a) {
    ReplaceComponent(t, 2, a, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
void Util::SetLocalRotX(Transform* t, float a) {
    ReplaceComponent(t, 0, a, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void Util::SetLocalRotY(Transform* t, float a) {
    ReplaceComponent(t, 1, a, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void Util::SetLocalRotZ(Transform* t, float a) {
    ReplaceComponent(t, 2, a, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}
void Util::SetScale(Transform* t, float s) {
    if (t) t->SetLocalScale({s, s, s});
}
void Util::SetScaleX(Transform* t, float v) {
    ReplaceComponent(t, 0, v, &Transform::localScale, &Transform::SetLocalScale);
}
void Util::SetScaleY(Transform* t, float v) {
    ReplaceComponent(t, 1, v, &Transform::localScale, &Transform::SetLocalScale);
}
void Util::SetScaleZ(Transform* t, float v) {
    ReplaceComponent(t, 2, v, &Transform::localScale, &Transform::SetLocalScale);
}

namespace {

bool IsSpace(char c) {
    // Unlike std::isspace, this does not depend on the locale and takes any char value.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only; other bytes, such as UTF-8 sequences, must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Trims blanks, takes off the sign, tries the special words, then copies the number into `clean`
// without separators and hands it to from_chars. `value` is 0 whenever false is returned.
// "1,234.5e1" gives 12345, while "12a" and "." fail.
bool Util::TryDoubleParse(std::string_view str, double& value) {
    value = 0;
    while (!str.empty() && IsSpace(str.front())) str.remove_prefix(1);
    while (!str.empty() && IsSpace(str.back())) str.remove_suffix(1);
    bool negative = false;
    std::string_view body = str;
    // The sign comes off here because from_chars accepts a leading minus but no plus; it is
    // applied again at the end.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "infinity") || body == "\xE2\x88\x9E") {  // also the infinity sign
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // Compared with the whole text, not `body`, so a signed nan is refused.
    if (EqualsNoCase(str, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Digits with group separators, an optional fraction and an optional exponent.
    std::string clean;
    clean.reserve(body.size());
    size_t i = 0;
    int digits = 0;
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || body[i] == ',')) {
        if (body[i] == ',') {
            // Group sizes are not checked: "1,2,3" reads as 123, but ",5" fails.
            if (digits == 0) return false;  // a separator needs digits before it
        } else {
            clean.push_back(body[i]);
            ++digits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++digits;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass.
    if (digits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        int expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++expDigits;
        }
        // Refuses "1e", which also guarantees that a character follows the 'e' for the lookup of
        // its sign below.
        if (expDigits == 0) return false;
    }
    if (i != body.size()) return false;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
    if (ptr != clean.data() + clean.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity; too small as zero.
        bool huge = false;
        size_t e = clean.find('e');
        // 1e400 has no minus after the 'e' and becomes infinity; 1e-400 becomes 0.
        if (e == std::string::npos || clean[e + 1] != '-') huge = true;
        parsed = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

std::string Util::SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter; if it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then any namespace or enclosing class.
    size_t angle = name.find('<');
    // Arguments go first, because a :: inside them would mislead the rfind below: a::Box<b::Item>
    // becomes a::Box, then Box.
    if (angle != std::string::npos) name.resize(angle);
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void Util::SetText(engine::Text* text, const std::string& str) {
    SetTextFormat(text, str, {});
}

void Util::SetText(engine::Text* text, const std::string& str, const FormatArgs& objs) {
    SetTextFormat(text, str, objs);
}

void Util::SetTextFormat(engine::Text* text, const std::string& str, const FormatArgs& objs) {
    if (!text) return;
    Util::AddMissingComponent<LangProxy>(text)->SetData(str, objs);
}

// Uses a proxy that is already there but adds none for a date.
void Util::SetText(engine::Text* text, const DateParts& date) {
    if (!text) return;
    // A date is no language key: shown as it is, and any proxy stops overwriting it.
    if (LangProxy* proxy = text->gameObject()->GetComponent<LangProxy>()) proxy->SetData("");
    text->SetText(StringFormat::Format("{0}-{1}-{2}", {date.year, date.month, date.day}));
}

void Util::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    engine::SpriteRef sprite = AssetMgr::Instance().GetSprite("Atlas/" + atlasName, spriteName);
    // A missing sprite is logged and then still assigned, so the image does not keep its former
    // one.
    if (!sprite) engine::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    image->sprite = sprite;
    if (setNative) image->SetNativeSize();
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    // Changes alpha only, while SetRGB leaves alpha alone, so tinting does not undo a fade.
    if (graphic) graphic->color.a = a;
}

void Util::SetRGB(engine::Graphic* graphic, const engine::Color& color) {
    if (!graphic) return;
    graphic->color.r = color.r;
    graphic->color.g = color.g;
    graphic->color.b = color.b;
}

void Util::SetAnchoPosX(engine::RectTransform* rt, float v) {
    if (!rt) return;
    // Both coordinates are set together, so the pair is read first to keep y as it was.
    engine::Vector2 p = rt->anchoredPosition();
    p.x = v;
    rt->SetAnchoredPosition(p);
}

void Util::SetAnchoPosY(engine::RectTransform* rt, float v) {
    if (!rt) return;
    engine::Vector2 p = rt->anchoredPosition();
    p.y = v;
    rt->SetAnchoredPosition(p);
}

engine::ListenerId Util::AddListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                                     std::function<void(engine::PointerEventData&)> action,
                                     const void* owner) {
    // A null trigger yields id 0, and `action` is dropped.
    return eventTrigger ? eventTrigger->AddListener(eventType, std::move(action), owner) : 0;
}

void Util::RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                          engine::ListenerId action) {
    if (eventTrigger) eventTrigger->RemoveListener(eventType, action);
}

// Selects by the owner given to AddListener, so an object need not keep its listener ids. Covers
// one event type per call.
void Util::RemoveListener(engine::EventTrigger* eventTrigger, engine::PointerEventType eventType,
                          const void* owner) {
    if (eventTrigger) eventTrigger->RemoveListeners(eventType, owner);
}
