#pragma once
// Composite formatting of the language texts: "Reach floor {0} in dock {1}".
//
//   FormatArg ...... one argument: text, a whole number, a float or a double
//   StringFormat ... Format / TryFormat
//
// Format items: "{index}", "{index,alignment}", "{index:format}",
// "{index,alignment:format}"; "{{" and "}}" stand for literal braces.
// Formats understood for numbers (strings ignore the format):
//   D[n]  whole number, at least n digits           {0:D2}    7 -> "07"
//   F[n]  fixed, n decimals (2 when n is missing)   {0:F1}    2.25 -> "2.3"
//   N[n]  like F with "," between thousands         {0:N0}    12345 -> "12,345"
//   G     the default form
//   custom patterns of 0, # and .                   {0:0.0}   3 -> "3.0"; {0:#0.##} 2.5 -> "2.5"
// The default form of a number is its shortest exact text ("1.5", "120",
// "1E+20"); halves round away from zero.
//
// A malformed item, an index without an argument or an unknown format makes
// TryFormat answer nothing; Format then logs a warning and returns the text
// unchanged, so a bad translation shows its raw text instead of failing.
// Arguments that no item uses are ignored.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class FormatArg {
public:
    FormatArg(const char* text) : m_value(std::string(text ? text : "")) {}
    FormatArg(std::string text) : m_value(std::move(text)) {}
    FormatArg(std::string_view text) : m_value(std::string(text)) {}
    // Booleans read "True" and "False".
    FormatArg(bool value) : m_value(std::string(value ? "True" : "False")) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value) {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<int64_t>(value);
        else
            m_value = static_cast<uint64_t>(value);
    }
    FormatArg(char c) : m_value(std::string(1, c)) {}
    FormatArg(float value) : m_value(value) {}
    FormatArg(double value) : m_value(value) {}

    // The argument written with `format` ("" for the default form); nothing when
    // the format is not understood.
    std::optional<std::string> ToString(std::string_view format) const;

private:
    std::variant<std::string, int64_t, uint64_t, float, double> m_value;
};

using FormatArgs = std::vector<FormatArg>;

class StringFormat {
public:
    static std::optional<std::string> TryFormat(std::string_view format, const FormatArgs& args);
    static std::string Format(std::string_view format, const FormatArgs& args);
};
