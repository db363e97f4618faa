#include "game/core/Util.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using engine::Transform;
using engine::Vector3;

void Util::SetExpandActive(engine::GameObject* go, bool isShow) {
    if (go && go->activeSelf() != isShow) go->SetActive(isShow);
}

void Util::SetExpandActive(engine::Component* comp, bool isShow) {
    if (comp) SetExpandActive(comp->gameObject(), isShow);
}

namespace {

template <class Get, class Put>
void ReplaceComponent(Transform* trans, size_t axis, float v, Get get, Put put) {
    if (!trans) return;
    Vector3 value = (trans->*get)();
    value[axis] = v;
    (trans->*put)(value);
}

}  // namespace

void Util::SetPosX(Transform* t, float v) {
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
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool Util::TryDoubleParse(std::string_view str, double& value) {
    value = 0;
    while (!str.empty() && IsSpace(str.front())) str.remove_prefix(1);
    while (!str.empty() && IsSpace(str.back())) str.remove_suffix(1);
    bool negative = false;
    std::string_view body = str;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "infinity") || body == "\xE2\x88\x9E") {  // also the infinity sign
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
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
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then any namespace or enclosing class.
    size_t angle = name.find('<');
    if (angle != std::string::npos) name.resize(angle);
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
