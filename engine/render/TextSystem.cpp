/*
 * Puts a layout cache in front of the shaper. Layout and Measure build a byte key from everything
 * that affects the result, look it up in the shared map and call the shaper only on a miss. Placed
 * glyphs point into the atlas, so a cached layout counts only while its generation equals the
 * atlas's. Trim advances the frame counter that dates the entries, so it should run once per
 * frame. Init must succeed first; until then both calls return empty results.
 */
#include "engine/render/TextSystem.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

void AppendBytes(std::string& key, const void* p, size_t n) {
    key.append(static_cast<const char*>(p), n);
}

// Any new style field that changes a layout must be added here, or texts that differ only in it
// would share one entry. The NUL bytes keep text and language apart, so "ab" with "c" differs from
// "a" with "bc".
std::string MakeKey(std::string_view text, const TextStyle& s, Vector2 box, float pixelScale) {
    std::string key;
    key.reserve(text.size() + s.language.size() + 48);
    key.append(text);
    key.push_back('\0');
    key.append(s.language);
    key.push_back('\0');
    const float nums[] = {s.fontSize, s.minSize, s.maxSize, s.lineSpacing, box.x, box.y, pixelScale};
    AppendBytes(key, nums, sizeof nums);
    const char flags[] = {static_cast<char>(s.bold), static_cast<char>(s.alignH), static_cast<char>(s.alignV),
                          static_cast<char>(s.wrap), static_cast<char>(s.bestFit)};
    AppendBytes(key, flags, sizeof flags);
    return key;
}

}  // namespace

// Pads to at least four digits: 0xE01 gives U+0E01, while 0x1F600 gives U+1F600.
std::string CodepointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TextSystem::TextSystem() = default;
TextSystem::~TextSystem() = default;

bool TextSystem::Init() {
    if (!m_fonts.Init()) return false;
    if (!m_shaper) m_shaper = std::make_unique<TextShaper>(m_fonts, m_atlas);
    return true;
}

const TextLayout& TextSystem::Layout(std::string_view text, const TextStyle& style, Vector2 box,
                                     float pixelScale) {
    if (!m_shaper) return m_empty;
    std::string key = MakeKey(text, style, box, pixelScale);
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->second.layout.generation == m_atlas.Generation()) {
        it->second.lastUsed = m_frame;
        return it->second.layout;
    }
    TextLayout layout = m_shaper->Layout(text, style, box, pixelScale);
    // Retried once only. If the atlas starts over again, the stored generation no longer matches
    // and the next call lays the text out anew.
    if (layout.generation != m_atlas.Generation()) {
        // The atlas started over while this text was placed: place it again on the fresh pages.
        layout = m_shaper->Layout(text, style, box, pixelScale);
    }
    if (!layout.missing.empty()) {
        const std::string reportKey(text);
        // Keyed by the text alone, so a new size or box does not repeat the report.
        if (m_reported.insert(reportKey).second) {
            std::string names;
            for (char32_t cp : layout.missing) names += (names.empty() ? "" : ", ") + CodepointName(cp);
            Log::Error("Text: no font has " + names + " in \"" + std::string(text) + "\"");
        }
    }
    // Old layouts of a cleared atlas are worthless.
    if (it != m_cache.end()) m_cache.erase(it);
    Entry& e = m_cache[std::move(key)];
    e.layout = std::move(layout);
    e.lastUsed = m_frame;
    return e.layout;
}

Vector2 TextSystem::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    if (!m_shaper) return {};
    TextStyle s = style;
    s.bestFit = false;
    s.wrap = wrapWidth > 0;
    const Vector2 box{wrapWidth > 0 ? wrapWidth : 1e9f, 1e9f};
    // The prefix keeps these entries apart from those of Layout, which must not be handed a result
    // without quads. Pixel scale has no effect on the size, so it is 0.
    std::string key = "\x01measure\x01" + MakeKey(text, s, box, 0);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        it = m_cache.emplace(std::move(key), Entry{m_shaper->Measure(text, s, box), m_frame}).first;
        it->second.layout.generation = m_atlas.Generation();  // holds no glyphs: never stale
    }
    it->second.lastUsed = m_frame;
    return {it->second.layout.width, it->second.layout.height};
}

void TextSystem::Trim(int maxIdleFrames) {
    ++m_frame;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // Measured entries have no quads, so they outlive an atlas reset and leave only by age.
        // With a limit of 120, an entry last used in frame 0 survives frame 120 and goes in frame
        // 121.
        const bool glyphsStale =
            it->second.layout.generation != m_atlas.Generation() && !it->second.layout.quads.empty();
        if (m_frame - it->second.lastUsed > maxIdleFrames || glyphsStale)
            it = m_cache.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
