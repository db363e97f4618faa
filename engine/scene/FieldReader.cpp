/*
 * Turns the JSON fields of one object into typed values and collects what is wrong with them. The
 * typed reads fetch their value through Get, which notes the key in m_used, then check its kind
 * and write the result only once the check has passed. Failures go through Problem, which builds
 * the place text and counts them. Finish compares the object's keys with m_used, so it has to come
 * after the last read.
 */
#include "engine/scene/FieldReader.h"

#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

// The JSON is held by reference, so it must outlive the reader. A value that is not an object is
// reported once here; afterwards Get answers nullptr for any key, so the reads fail without
// further messages.
FieldReader::FieldReader(const json& fields, std::string place, std::vector<std::string>* problems,
                         std::initializer_list<std::string_view> ignored)
    : m_fields(fields), m_place(std::move(place)), m_problems(problems) {
    for (std::string_view k : ignored) m_used.emplace(k);
    if (!m_fields.is_object()) Problem("", "expected an object of fields");
}

bool FieldReader::Has(std::string_view key) const {
    return m_fields.is_object() && m_fields.find(key) != m_fields.end();
}

const json* FieldReader::Get(std::string_view key) {
    if (!m_fields.is_object()) return nullptr;
    auto it = m_fields.find(key);
    if (it == m_fields.end()) return nullptr;
    // Marked before the caller checks the kind, so a field with a wrong value is reported for that
    // alone and not a second time as unknown by Finish.
    m_used.emplace(key);
    return &*it;
}

const json* FieldReader::Raw(std::string_view key) {
    return Get(key);
}

void FieldReader::Accept(std::string_view key) {
    m_used.emplace(key);
}

// The key is escaped so that a slash inside it can't be taken for a step in the path. With place
// "a.json /children/0" and key "x/y" the text starts "a.json /children/0/x~1y: ". An empty key
// leaves the place as it is.
void FieldReader::Problem(std::string_view key, std::string_view message) {
    ++m_problemCount;
    std::string text = m_place;
    if (!key.empty()) {
        text += "/";
        // JSON pointer escaping of the key.
        for (char c : key) {
            if (c == '~')
                text += "~0";
            else if (c == '/')
                text += "~1";
            else
                text += c;
        }
    }
    text += ": ";
    text += message;
    if (m_problems)
        m_problems->push_back(std::move(text));
    else
        Log::Error(text);
}

void FieldReader::Finish() {
    // Iterator keys exist only for objects, and the constructor has already reported any other
    // kind.
    if (!m_fields.is_object()) return;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        if (!m_used.count(it.key())) Problem(it.key(), "unknown field");
}

bool FieldReader::Read(std::string_view key, bool& out) {
    const json* v = Get(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Problem(key, "expected true or false, found " + v->dump());
        return false;
    }
    out = v->get<bool>();
    return true;
}

// Only numbers the parser stored as integers pass: 3 is accepted, while 3.0 is a floating-point
// value and is reported.
bool FieldReader::Read(std::string_view key, int& out) {
    const json* v = Get(key);
    if (!v) return false;
    if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX) {
        out = static_cast<int>(v->get<int64_t>());
        return true;
    }
    if (v->is_number_unsigned() && v->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) {
        out = static_cast<int>(v->get<uint64_t>());
        return true;
    }
    Problem(key, "expected a whole number (32-bit), found " + v->dump());
    return false;
}

bool FieldReader::Read(std::string_view key, double& out) {
    const json* v = Get(key);
    if (!v) return false;
    if (!v->is_number()) {
        Problem(key, "expected a number, found " + v->dump());
        return false;
    }
    out = v->get<double>();
    return true;
}

bool FieldReader::Read(std::string_view key, float& out) {
    // Goes through a local double, so a failed read can't disturb the caller's float.
    double d = 0;
    if (!Read(key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool FieldReader::Read(std::string_view key, std::string& out) {
    const json* v = Get(key);
    if (!v) return false;
    if (!v->is_string()) {
        Problem(key, "expected a string, found " + v->dump());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// The whole array is checked before the first element is written, so one bad entry leaves both out
// and count untouched. The caller's buffer must have room for maxCount floats; count tells how
// many were filled.
bool FieldReader::ReadFloats(std::string_view key, float* out, size_t minCount, size_t maxCount,
                             size_t& count) {
    const json* v = Get(key);
    if (!v) return false;
    bool ok = v->is_array() && v->size() >= minCount && v->size() <= maxCount;
    if (ok)
        for (const json& e : *v) ok = ok && e.is_number();
    if (!ok) {
        std::string want = minCount == maxCount
                               ? std::to_string(minCount)
                               : std::to_string(minCount) + " to " + std::to_string(maxCount);
        Problem(key, "expected an array of " + want + " numbers, found " + v->dump());
        return false;
    }
    count = v->size();
    for (size_t i = 0; i < count; ++i) out[i] = (*v)[i].get<float>();
    return true;
}

bool FieldReader::Read(std::string_view key, Vector2& out) {
    float f[2];
    size_t n = 0;
    if (!ReadFloats(key, f, 2, 2, n)) return false;
    out = {f[0], f[1]};
    return true;
}

bool FieldReader::Read(std::string_view key, Vector3& out) {
    float f[3];
    size_t n = 0;
    if (!ReadFloats(key, f, 3, 3, n)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool FieldReader::Read(std::string_view key, Vector4& out) {
    float f[4];
    size_t n = 0;
    if (!ReadFloats(key, f, 4, 4, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldReader::Read(std::string_view key, Quaternion& out) {
    // Being a Vector3, this picks the three-number overload, so a wrong length or kind is reported
    // there.
    Vector3 euler;
    if (!Read(key, euler)) return false;
    out = Quaternion::FromEuler(euler);
    return true;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Seven characters give three pairs and leave alpha at its preset 255; nine give four. For
// "#FF8000" the pairs are FF, 80 and 00, that is 255, 8 * 16 + 0 = 128 and 0. Either letter case
// works, and out is set only after every pair has parsed.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = hi * 16 + lo;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace

// The kind of value picks the form: a string is parsed as hex, and anything else goes to
// ReadFloats, so a bare number is reported as a missing array. With three numbers alpha becomes 1.
bool FieldReader::Read(std::string_view key, Color& out) {
    if (!Has(key)) return false;
    const json* v = Get(key);
    if (v->is_string()) {
        Color c;
        if (!ParseHexColor(v->get<std::string>(), c)) {
            Problem(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + v->dump());
            return false;
        }
        out = c;
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    size_t n = 0;
    if (!ReadFloats(key, f, 3, 4, n)) return false;
    out = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
    return true;
}

// The elements are checked before out is cleared, so a single wrong one keeps the caller's old
// list. An empty array passes the check and empties the list; the float and string versions below
// work the same way.
bool FieldReader::Read(std::string_view key, std::vector<int>& out) {
    const json* v = Get(key);
    if (!v) return false;
    bool ok = v->is_array();
    if (ok)
        for (const json& e : *v) ok = ok && e.is_number_integer();
    if (!ok) {
        Problem(key, "expected an array of whole numbers, found " + v->dump());
        return false;
    }
    out.clear();
    for (const json& e : *v) out.push_back(e.get<int>());
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<float>& out) {
    const json* v = Get(key);
    if (!v) return false;
    bool ok = v->is_array();
    if (ok)
        for (const json& e : *v) ok = ok && e.is_number();
    if (!ok) {
        Problem(key, "expected an array of numbers, found " + v->dump());
        return false;
    }
    out.clear();
    for (const json& e : *v) out.push_back(e.get<float>());
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
    const json* v = Get(key);
    if (!v) return false;
    bool ok = v->is_array();
    if (ok)
        for (const json& e : *v) ok = ok && e.is_string();
    if (!ok) {
        Problem(key, "expected an array of strings, found " + v->dump());
        return false;
    }
    out.clear();
    for (const json& e : *v) out.push_back(e.get<std::string>());
    return true;
}

}  // namespace engine
