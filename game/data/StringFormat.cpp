/*
 * Fills a text template with arguments. TryFormat walks the template once, copies literal
 * characters and passes each item's format to the chosen FormatArg, which turns a finite number
 * into decimal digits. FormatNumber then picks the default form, a fixed layout or a custom
 * pattern; the last two round those digits before writing them. A failure at any level travels up
 * as an empty optional and drops the whole result, and Format turns that into a warning and the
 * raw template.
 */
#include "game/data/StringFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace {

// A number as decimal digits: |value| = 0.d1 d2 d3 ... x 10^pointPos, i.e. the
// first `pointPos` digits are the integer part.
struct Decimal {
    bool negative = false;
    // Trailing zeros are dropped too, so the digit count says nothing about size: 120 is "12" with
    // pointPos 3, and 0.05 is "5" with pointPos -1.
    std::string digits;  // no leading zeros; empty for zero
    int pointPos = 0;
};

// The value must be finite, because the parsing below relies on an exponent part; ToString filters
// out NaN and the infinities first. F stays the argument's own type so that 0.1f yields the single
// digit 1 and not the longer digits of its double value.
template <class F>
Decimal FromFloating(F value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) {
        // Negative zero loses its sign here and prints as "0".
        d.negative = false;
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // from_chars does not accept a leading plus sign, which to_chars writes for exponents of zero
    // and above.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Scientific text has one digit before the point, while pointPos counts from in front of the
    // first digit: 120.5 is written 1.205e+02, giving digits "1205" and pointPos 3.
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

Decimal FromInteger(bool negative, uint64_t magnitude) {
    Decimal d;
    if (magnitude == 0) return d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Must be taken before the trailing zeros go: 1200 ends as digits "12" with pointPos 4.
    d.pointPos = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` fractional digits, halves away from zero.
Decimal Round(Decimal d, int decimals) {
    // The number of leading digits that survive. For 2.25 with one decimal it is 1 + 1 = 2, so the
    // third digit, 5, decides and "22" becomes "23".
    const int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return d;
    // The value is below a tenth of the last place kept, so it cannot round up: 0.004 with one
    // decimal gives keep -1. With keep 0 the first digit still decides, and 0.05 becomes 0.1.
    if (keep < 0) return Decimal{};
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran through every kept digit, so the number grows by one place: 9.96 with one
        // decimal turns "99" into "00", then "100", and pointPos goes from 1 to 2, which reads 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Resets the sign and pointPos as well, so -0.04 with one decimal prints "0.0" without a
    // minus.
    if (d.digits.empty()) d = Decimal{};
    return d;
}

// Puts back the zeros that Decimal drops: "12" with pointPos 4 gives "1200".
std::string IntegerPart(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.pointPos; ++i)
        s.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
    return s;  // empty when |value| < 1
}

// Cuts without rounding, so callers round first or ask for all the digits. A negative index is a
// zero right after the point: 0.05 with two decimals reads index -1, then 0, and gives "05".
std::string FractionPart(const Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        const int idx = d.pointPos + i;
        s.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)]
                                                                        : '0');
    }
    return s;
}

std::string Group(const std::string& integer) {
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes where the digits left form whole groups of three: in "12345" that is before
        // index 2. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    return out;
}

bool IsZero(const Decimal& d) {
    return d.digits.empty();
}

// The shortest exact text: fixed for moderate exponents, else "d.dddE+XX".
std::string DefaultForm(const Decimal& d, int scientificFrom) {
    if (IsZero(d)) return "0";
    std::string s = d.negative ? "-" : "";
    const int exponent = d.pointPos - 1;
    // Both limits apply to the power of ten of the first digit: 0.0001 stays fixed and 0.00001
    // becomes "1E-05". A double of 1e15 or a float of 1e7 already switches to the scientific form.
    if (exponent >= -4 && exponent < scientificFrom) {
        std::string integer = IntegerPart(d);
        s += integer.empty() ? "0" : integer;
        // Zero or negative for whole numbers, since their trailing zeros are not stored: 120 gives
        // 2 - 3 = -1, and no point is written.
        const int decimals = static_cast<int>(d.digits.size()) - d.pointPos;
        if (decimals > 0) s.append(".").append(FractionPart(d, decimals));
        return s;
    }
    s.push_back(d.digits[0]);
    if (d.digits.size() > 1) s.append(".").append(d.digits, 1, std::string::npos);
    s += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(e.begin(), '0');
    return s + e;
}

// minInteger counts digits without the sign, so -7 padded to three reads "-007"; a minimum of 1
// supplies the "0" in "0.50".
std::string Fixed(const Decimal& value, int decimals, bool grouped, int minInteger) {
    const Decimal d = Round(value, decimals);
    std::string integer = IntegerPart(d);
    while (static_cast<int>(integer.size()) < minInteger) integer.insert(integer.begin(), '0');
    if (grouped) integer = Group(integer);
    std::string s = (d.negative && !IsZero(d)) ? "-" : "";
    s += integer;
    if (decimals > 0) s.append(".").append(FractionPart(d, decimals));
    return s;
}

// Custom patterns made of '0', '#', ',' and '.'.
std::optional<std::string> Custom(const Decimal& value, std::string_view pattern) {
    for (char c : pattern)
        if (c != '0' && c != '#' && c != '.' && c != ',') return std::nullopt;
    const size_t point = pattern.find('.');
    const std::string_view intPattern = pattern.substr(0, point);
    const std::string_view fracPattern =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    if (fracPattern.find('.') != std::string_view::npos) return std::nullopt;

    int minInteger = 0;
    bool grouped = false;
    for (size_t i = 0; i < intPattern.size(); ++i) {
        if (intPattern[i] == '0') ++minInteger;
        // A comma counts only with a pattern character on both sides, as in "#,##0"; at either end
        // it is accepted but has no effect.
        if (intPattern[i] == ',' && i > 0 && i + 1 < intPattern.size()) grouped = true;
    }
    int minDecimals = 0, maxDecimals = 0;
    // A '0' makes its own place and all places before it mandatory, while '#' only raises the
    // maximum. "0.0##" gives minimum 1 and maximum 3, so 2.5 is first written "2.500" and then
    // trimmed to "2.5".
    for (char c : fracPattern) {
        if (c == '0')
            minDecimals = ++maxDecimals;
        else if (c == '#')
            ++maxDecimals;
    }

    const Decimal d = Round(value, maxDecimals);
    std::string integer = IntegerPart(d);
    while (static_cast<int>(integer.size()) < minInteger) integer.insert(integer.begin(), '0');
    if (grouped) integer = Group(integer);
    std::string fraction = FractionPart(d, maxDecimals);
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();

    std::string s = (d.negative && !IsZero(d)) ? "-" : "";
    s += integer;
    if (!fraction.empty()) s.append(".").append(fraction);
    // A zero under a pattern with no '0' in it, such as "#", gives an empty text, which still
    // counts as success.
    if (integer.empty() && fraction.empty()) s = "";
    return s;
}

// Parses the digits after a standard format letter; -1 when there are none.
bool PrecisionOf(std::string_view rest, int& precision) {
    precision = -1;
    if (rest.empty()) return true;
    if (rest.size() > 2) return false;
    int p = 0;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), p);
    // from_chars stops at the first character it cannot use, so the pointer check is what refuses
    // "2x".
    if (ec != std::errc() || ptr != rest.data() + rest.size()) return false;
    precision = p;
    return true;
}

std::optional<std::string> FormatNumber(const Decimal& d, bool isInteger, int scientificFrom,
                                        std::string_view format) {
    if (format.empty()) return DefaultForm(d, scientificFrom);
    const char letter = format.front();
    int precision = -1;
    switch (letter) {
        case 'G':
        case 'g':
            // "G" and "G0" pass; a larger digit count, as in "G3", is refused rather than ignored.
            if (!PrecisionOf(format.substr(1), precision) || precision > 0) return std::nullopt;
            return DefaultForm(d, scientificFrom);
        case 'D':
        case 'd': {
            if (!isInteger || !PrecisionOf(format.substr(1), precision)) return std::nullopt;
            return Fixed(d, 0, false, precision < 0 ? 1 : precision);
        }
        case 'F':
        case 'f':
            if (!PrecisionOf(format.substr(1), precision)) return std::nullopt;
            return Fixed(d, precision < 0 ? 2 : precision, false, 1);
        case 'N':
        case 'n':
            if (!PrecisionOf(format.substr(1), precision)) return std::nullopt;
            return Fixed(d, precision < 0 ? 2 : precision, true, 1);
        default:
            // Unknown letters land here too, and Custom refuses them because it accepts only its
            // four pattern characters.
            return Custom(d, format);
    }
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a three-byte
// Chinese character takes one place in the alignment.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::optional<std::string> FormatArg::ToString(std::string_view format) const {
    if (const auto* text = std::get_if<std::string>(&m_value)) return *text;
    if (const auto* i = std::get_if<int64_t>(&m_value)) {
        // Negated as unsigned, because the smallest int64_t has no positive counterpart and
        // negating it as signed would overflow.
        const uint64_t magnitude = *i < 0 ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i);
        // A 64-bit integer has at most 20 digits, so a limit of 400 keeps the default form of
        // integers from ever turning scientific.
        return FormatNumber(FromInteger(*i < 0, magnitude), true, 400, format);
    }
    if (const auto* u = std::get_if<uint64_t>(&m_value))
        return FormatNumber(FromInteger(false, *u), true, 400, format);
    if (const auto* f = std::get_if<float>(&m_value)) {
        // These names are returned whatever the format says, even one that would be refused for a
        // finite value.
        if (!std::isfinite(*f))
            return std::string(std::isnan(*f) ? "NaN" : (*f > 0 ? "Infinity" : "-Infinity"));
        return FormatNumber(FromFloating(*f), false, 7, format);
    }
    const double v = std::get<double>(m_value);
    if (!std::isfinite(v)) return std::string(std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    return FormatNumber(FromFloating(v), false, 15, format);
}

std::optional<std::string> StringFormat::TryFormat(std::string_view format, const FormatArgs& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::nullopt;  // a lone closing brace
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        ++i;
        size_t index = 0;
        size_t digits = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // The seventh digit fails the item, which keeps the index far from overflow; the
            // alignment below is limited to four digits in the same way.
            if (++digits > 6) return std::nullopt;
            ++i;
        }
        if (digits == 0) return std::nullopt;
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            size_t alignDigits = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (++alignDigits > 4) return std::nullopt;
                ++i;
            }
            if (alignDigits == 0) return std::nullopt;
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < n && format[i] == ':') {
            const size_t start = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            itemFormat = format.substr(start, i - start);
        }
        // The format scan stops at either brace, so an opening brace inside a format, or a
        // template that ends too early, fails here.
        if (i >= n || format[i] != '}') return std::nullopt;
        ++i;
        if (index >= args.size()) return std::nullopt;
        std::optional<std::string> text = args[index].ToString(itemFormat);
        if (!text) return std::nullopt;
        const size_t width = static_cast<size_t>(std::abs(alignment));
        const size_t length = CodePoints(*text);
        // The alignment is a minimum width and longer text is never cut. A positive one pads on
        // the left, a negative one on the right: "ab" under {0,-5} gets three spaces after it.
        if (length < width) {
            const std::string pad(width - length, ' ');
            *text = alignment > 0 ? pad + *text : *text + pad;
        }
        out += *text;
    }
    return out;
}

std::string StringFormat::Format(std::string_view format, const FormatArgs& args) {
    if (std::optional<std::string> text = TryFormat(format, args)) return *std::move(text);
    std::string message = "StringFormat: the text \"";
    message.append(format).append("\" does not fit its ").append(std::to_string(args.size()));
    message.append(" argument(s); shown unformatted");
    engine::Log::Warning(message);
    return std::string(format);
}
