/*
 * Reads and writes typed values in the preference store, keeping 64-bit integers and doubles as
 * text entries. The plain getters return what they read without a range check, while LoadInt,
 * LoadLong and LoadAmount test the entry's type, then whether its text parses where it is text,
 * then its range. When one of these tests fails they write the corrected value over the entry.
 * KeepAside has to run before that write, because it copies the entry as it still stands in the
 * store. Only SaveAll asks the store to flush.
 */
#include "game/save/LocalSave.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {
engine::PreferenceStore& Store() {
    return engine::Prefs::Get();
}

// The stored entry of `key` as the log shows it: "the int 5", "the float 2.5", "\"12abc\"".
std::string Describe(const std::string& key) {
    auto& store = Store();
    // The type is looked up first so that the entry is read with the getter of its own kind.
    switch (store.TypeOf(key)) {
        case engine::PrefType::Int:
            return "the int " + std::to_string(store.GetInt(key));
        case engine::PrefType::Float:
            return "the float " + LocalSave::FormatDouble(static_cast<double>(store.GetFloat(key)));
        case engine::PrefType::String: {
            // Only the log line is cut to 80 bytes; KeepAside copies the full text.
            constexpr size_t kShown = 80;
            std::string text = store.GetString(key);
            if (text.size() > kShown) text = text.substr(0, kShown) + "...";
            return "\"" + text + "\"";
        }
        case engine::PrefType::None:
            break;
    }
    return "nothing";
}

// Copies the entry of `key`, whatever its type, to key + "_Unreadable", logs
// why it could not be read and what is used instead.
void KeepAside(const std::string& key, const char* expected, const std::string& usedText) {
    auto& store = Store();
    const std::string aside = key + LocalSave::UNREADABLE_SUFFIX;
    // The message is built while the entry is still the bad one, so the log shows what was really
    // stored.
    engine::Log::Error("Save: " + key + " is not " + expected + ": " + Describe(key) + "; read as " +
                       usedText + ", the entry is kept under " + aside);
    // The copy keeps the entry's own type, so an int found where text was expected is kept as an
    // int. A later unreadable entry of the same key replaces an earlier copy.
    switch (store.TypeOf(key)) {
        case engine::PrefType::Int:
            store.SetInt(aside, store.GetInt(key));
            break;
        case engine::PrefType::Float:
            store.SetFloat(aside, store.GetFloat(key));
            break;
        case engine::PrefType::String:
            store.SetString(aside, store.GetString(key));
            break;
        case engine::PrefType::None:
            break;
    }
}

template <class T>
std::string NumberText(T value) {
    // std::to_string would print a double with six fixed decimals, showing 0.0000001 as 0.000000,
    // so floating values take the shortest exact form instead.
    if constexpr (std::is_floating_point_v<T>)
        return LocalSave::FormatDouble(static_cast<double>(value));
    else
        return std::to_string(value);
}

// `value` held within [min, max]; a value outside is logged.
template <class T>
T InRange(const std::string& key, T value, T min, T max) {
    // A range given upside down shrinks to the single value min, so there is always a valid
    // result.
    if (max < min) max = min;
    if (value >= min && value <= max) return value;
    // With a range of 0 to 10, a stored 12 is held at 10 and a stored -3 at 0.
    const T held = value < min ? min : max;
    // When max is the type's largest value nothing can lie above it, so the text names only the
    // lower end.
    const std::string range = max == std::numeric_limits<T>::max()
                                  ? "below " + NumberText(min)
                                  : "outside " + NumberText(min) + " to " + NumberText(max);
    engine::Log::Error("Save: " + key + " = " + NumberText(value) + " is " + range + "; read as " +
                       NumberText(held));
    return held;
}
}  // namespace

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void LocalSave::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void LocalSave::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void LocalSave::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // The default goes through the same 1 or 0 form as a stored value, so the comparison with 1
    // serves both cases.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}
bool LocalSave::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void LocalSave::SaveAll() {
    Store().Flush();
}
void LocalSave::DeleteAll() {
    Store().DeleteAll();
}

std::string LocalSave::FormatWhole(double value) {
    if (!std::isfinite(value)) return "0";
    // The largest double has 309 digits before the point, so 400 bytes hold any finite value with
    // its sign and terminator.
    char buf[400];
    // In the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives
    // "4".
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(value));
    std::string text(buf);
    // A small negative such as -0.4 rounds to negative zero, which prints with a sign that a
    // stored amount should not carry.
    if (text == "-0") text = "0";
    return text;
}

std::string LocalSave::FormatDouble(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string's length has to come from the end
    // pointer.
    return std::string(buf, res.ptr);
}

double LocalSave::ParseDouble(const std::string& text) {
    double value = 0;
    return TryParseDouble(text, value) ? value : 0;
}

namespace {

// A whole number or a decimal with nothing but spaces around it; a leading
// '+' is allowed (from_chars takes none).
template <typename T>
bool ParseTrimmed(const std::string& text, T& value) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    // Empty text and text of nothing but blanks end here, before any character is looked at.
    if (start == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') ++first;
    T parsed = 0;
    const auto res = std::from_chars(first, last, parsed);
    // The number must reach the last non-blank character: " +12 " parses as 12, while "12abc"
    // stops at the 'a' and is refused. A number too large for T sets the error code and is refused
    // too.
    if (res.ec != std::errc() || res.ptr != last) return false;
    // The caller's value is written only after full success, so a failed parse leaves it as it
    // was.
    value = parsed;
    return true;
}

}  // namespace

bool LocalSave::TryParseDouble(const std::string& text, double& value) {
    double parsed = 0;
    // from_chars also accepts words such as "inf" and "nan" for a double, so the finite check is
    // needed on top of the parse.
    if (!ParseTrimmed(text, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool LocalSave::TryParseLong(const std::string& text, int64_t& value) {
    return ParseTrimmed(text, value);
}

double LocalSave::GetDouble(const std::string& key, double defaultValue) {
    // The default covers only an absent key. An entry that is there but holds text that does not
    // parse reads as 0, unlike in LoadAmount, which falls back to the default.
    if (!HasKey(key)) return defaultValue;
    return ParseDouble(GetString(key, ""));
}
void LocalSave::SetDoubleWhole(const std::string& key, double value) {
    SetString(key, FormatWhole(value));
}
void LocalSave::SetDouble(const std::string& key, double value) {
    SetString(key, FormatDouble(value));
}

int64_t LocalSave::GetLong(const std::string& key, int64_t defaultValue) {
    if (!HasKey(key)) return defaultValue;
    int64_t value = 0;
    // As in GetDouble, unparsable text gives 0 rather than the default.
    return TryParseLong(GetString(key, ""), value) ? value : 0;
}
void LocalSave::SetLong(const std::string& key, int64_t value) {
    SetString(key, std::to_string(value));
}

// An absent key returns the default without writing anything, and an entry in range returns early.
// Both leave `repaired` false; the two repair paths break out of the switch to the shared end,
// which sets it.
int LocalSave::LoadInt(const std::string& key, int defaultValue, int min, int max, bool* repaired) {
    auto& store = Store();
    if (repaired) *repaired = false;
    switch (store.TypeOf(key)) {
        case engine::PrefType::None:
            return defaultValue;
        case engine::PrefType::Int: {
            const int stored = store.GetInt(key);
            const int value = InRange(key, stored, min, max);
            // An unchanged value means the entry was in range, so nothing is rewritten.
            if (value == stored) return value;
            store.SetInt(key, value);
            break;
        }
        default:
            // The copy must come before SetInt, which replaces the bad entry under the same key.
            KeepAside(key, "an int", std::to_string(defaultValue));
            store.SetInt(key, defaultValue);
            break;
    }
    if (repaired) *repaired = true;
    return store.GetInt(key);
}

int64_t LocalSave::LoadLong(const std::string& key, int64_t defaultValue, int64_t min, int64_t max) {
    auto& store = Store();
    if (store.TypeOf(key) == engine::PrefType::None) return defaultValue;
    int64_t stored = 0;
    // The type test comes first, so the text is read and parsed only for a string entry. An int
    // entry counts as unreadable here even though it holds a number.
    if (store.TypeOf(key) != engine::PrefType::String || !TryParseLong(store.GetString(key), stored)) {
        KeepAside(key, "a number", std::to_string(defaultValue));
        SetLong(key, defaultValue);
        return defaultValue;
    }
    const int64_t value = InRange(key, stored, min, max);
    // Only a value moved into the range is written back; with a minimum of 0, a stored "-5"
    // becomes "0".
    if (value != stored) SetLong(key, value);
    return value;
}

double LocalSave::LoadAmount(const std::string& key, double defaultValue, double min, double max) {
    auto& store = Store();
    if (store.TypeOf(key) == engine::PrefType::None) return defaultValue;
    double stored = 0;
    // Same order as LoadLong: type first, then a strict parse that also refuses values that are
    // not finite.
    if (store.TypeOf(key) != engine::PrefType::String || !TryParseDouble(store.GetString(key), stored)) {
        KeepAside(key, "a number", FormatDouble(defaultValue));
        SetDoubleWhole(key, defaultValue);
        return defaultValue;
    }
    const double value = InRange(key, stored, min, max);
    // An amount in range keeps its stored text, decimals included; only a held value is rewritten.
    if (value != stored) SetDoubleWhole(key, value);
    return value;
}
