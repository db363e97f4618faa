#include "game/save/LocalSave.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/prefs/PreferenceStore.h"

namespace {
engine::PreferenceStore& Store() {
    return engine::Prefs::Get();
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
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(value));
    std::string text(buf);
    if (text == "-0") text = "0";
    return text;
}

std::string LocalSave::FormatDouble(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

double LocalSave::ParseDouble(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') ++first;
    double value = 0;
    auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return 0;
    return value;
}

bool LocalSave::TryParseLong(const std::string& text, int64_t& value) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return false;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') ++first;
    int64_t parsed = 0;
    auto res = std::from_chars(first, last, parsed);
    if (res.ec != std::errc() || res.ptr != last) return false;
    value = parsed;
    return true;
}

double LocalSave::GetDouble(const std::string& key, double defaultValue) {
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
    return TryParseLong(GetString(key, ""), value) ? value : 0;
}
void LocalSave::SetLong(const std::string& key, int64_t value) {
    SetString(key, std::to_string(value));
}
