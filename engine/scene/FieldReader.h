#pragma once
// FieldReader: typed access to the fields of one component (or node section)
// in a template, with problem reporting. Each Read marks its field as used;
// Finish reports every field that nobody read as unknown, so a typo in the
// content shows up instead of being silently ignored.
//
// Every problem names the place as file + JSON pointer:
//   "ui/Win_Main.json /children/0/components/1/color: expected a colour ..."
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class FieldReader {
public:
    // `fields` is the JSON object; `place` is "file pointer" of that object;
    // problems go to `problems` when given, else to Log::Error. Keys listed in
    // `ignored` (such as "type") are never reported as unknown.
    FieldReader(const nlohmann::json& fields, std::string place, std::vector<std::string>* problems,
                std::initializer_list<std::string_view> ignored = {});

    bool Has(std::string_view key) const;

    // Each Read leaves `out` unchanged and answers false when the field is
    // absent; a field of the wrong kind is reported, `out` unchanged, false.
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, double& out);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, Vector2& out);  // [x, y]
    bool Read(std::string_view key, Vector3& out);  // [x, y, z]
    bool Read(std::string_view key, Vector4& out);  // [x, y, z, w]
    bool Read(std::string_view key,
              Color& out);  // [r, g, b] / [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
    bool Read(std::string_view key, Quaternion& out);  // Euler angles in degrees [x, y, z]
    bool Read(std::string_view key, std::vector<int>& out);
    bool Read(std::string_view key, std::vector<float>& out);
    bool Read(std::string_view key, std::vector<std::string>& out);
    // An enumeration written as one of `names`.
    template <class E>
    bool ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string text;
        if (!Read(key, text)) return false;
        std::string allowed;
        for (const auto& [n, v] : names) {
            if (n == text) {
                out = v;
                return true;
            }
            allowed += allowed.empty() ? std::string(n) : ", " + std::string(n);
        }
        Problem(key, "\"" + text + "\" is not one of: " + allowed);
        return false;
    }
    // The raw value (marked as used), nullptr when absent.
    const nlohmann::json* Raw(std::string_view key);
    // Marks a field as used without reading it.
    void Accept(std::string_view key);

    // Reports a problem with field `key` (or with the object itself for "").
    void Problem(std::string_view key, std::string_view message);
    // Reports every field not read or accepted. Call once, after reading.
    void Finish();

    const nlohmann::json& object() const { return m_fields; }
    const std::string& place() const { return m_place; }
    int problemCount() const { return m_problemCount; }

private:
    const nlohmann::json* Get(std::string_view key);
    bool ReadFloats(std::string_view key, float* out, size_t minCount, size_t maxCount, size_t& count);

    const nlohmann::json& m_fields;
    std::string m_place;
    std::vector<std::string>* m_problems;
    std::set<std::string, std::less<>> m_used;
    int m_problemCount = 0;
};

}  // namespace engine
