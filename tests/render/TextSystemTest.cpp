// Text: fonts per script, shaping (Thai marks, Vietnamese stacked
// diacritics, CJK), line breaking, alignment, best fit, missing glyphs and
// the layout cache. Needs the Noto fonts but no GPU.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/TextSystem.h"
#include "render/DemoScenes.h"

using namespace engine;

namespace {

// Lays out text in many scripts and checks the resulting glyph quads, line counts, chosen fonts
// and logged errors, then tests the UTF-8 coding, line breaking, glyph atlas and measuring
// beneath. Layout takes a string, a style and a box and returns a reference to a cached result,
// whose quads are in box units with y growing upwards. One text system is set up for the whole
// suite and shared, while the log is cleared before each test. Tests that count cached layouts or
// rasterised glyphs make a system of their own, since the shared one already holds those of
// earlier tests.
struct Extent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Returns the smallest rectangle around all quads of a layout. The extent starts inside out, so
// the first quad sets all four sides; a layout without quads leaves it inside out, with x0 at 1e9
// and x1 at -1e9.
Extent Bounds(const TextLayout& l) {
    Extent e;
    for (const GlyphQuad& q : l.quads) {
        e.x0 = std::min(e.x0, q.rect.x), e.y0 = std::min(e.y0, q.rect.y);
        e.x1 = std::max(e.x1, q.rect.xMax()), e.y1 = std::max(e.y1, q.rect.yMax());
    }
    return e;
}

// Setting up the fonts is done once for the suite. If it failed, the assertion in SetUp ends each
// test before its body runs, so the bodies need not check for it.
class TextSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text = std::make_unique<TextSystem>();
        ready = text->Init();
    }
    static void TearDownTestSuite() { text.reset(); }
    void SetUp() override {
        ASSERT_TRUE(ready) << "the Noto fonts are not installed";
        // The error counts in the tests rely on this: they must see only what the test itself
        // logged.
        Log::Clear();
    }
    // Only the size is set; language, alignment, wrapping and best fit keep the defaults of
    // TextStyle unless a test changes them.
    static TextStyle Style(float size = 32) {
        TextStyle s;
        s.fontSize = size;
        return s;
    }
    static inline std::unique_ptr<TextSystem> text;
    static inline bool ready = false;
};

TEST_F(TextSystemTest, EveryLanguageNameShapesWithItsOwnFonts) {
    for (const auto& lang : rendertest::Languages()) {
        TextStyle s = Style();
        s.language = lang.tag;
        const TextLayout& l = text->Layout(lang.name, s, {600, 100}, 1);
        EXPECT_TRUE(l.missing.empty()) << lang.tag;
        EXPECT_GE(l.quads.size(), 2u) << lang.tag;
        EXPECT_EQ(l.lineCount, 1) << lang.tag;
        EXPECT_TRUE(l.fits) << lang.tag;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(TextSystemTest, HanCharactersTakeTheRegionalFontOfTheLanguage) {
    const struct {
        const char* language;
        const char* text;
        const char* family;
    } cases[] = {
        {"zh-Hans", "中文", "Noto Sans CJK SC"}, {"zh-Hant", "中文", "Noto Sans CJK TC"},
        {"ja", "中文", "Noto Sans CJK JP"},      {"ko", "中文", "Noto Sans CJK KR"},
        {"", "日本語です", "Noto Sans CJK JP"},  // kana in the text: Japanese
        {"", "中文", "Noto Sans CJK SC"},
    };
    for (const auto& c : cases) {
        FontFace* expected = nullptr;
        // Finds the face by its family name among the font roles 2 to 5, which must include the
        // four CJK families. Renumbering FontRole so that one of them leaves this range trips the
        // assertion below.
        for (int role = 2; role <= 5; ++role)
            if (std::string(FontSet::FamilyOf(static_cast<FontRole>(role))) == c.family)
                expected = text->Fonts().Face(static_cast<FontRole>(role), false);
        ASSERT_NE(expected, nullptr) << c.family;
        TextStyle s = Style();
        s.language = c.language;
        const TextLayout& l = text->Layout(c.text, s, {600, 100}, 1);
        ASSERT_FALSE(l.quads.empty()) << c.language;
        // One glyph from another face would mean that the string mixes regional letterforms.
        for (const GlyphQuad& q : l.quads) EXPECT_EQ(q.face, expected->Id()) << c.language << " " << c.text;
    }
    // Latin inside Japanese text stays in the Latin font.
    TextStyle ja = Style();
    ja.language = "ja";
    const TextLayout& mixed = text->Layout("A日", ja, {600, 100}, 1);
    // Two characters give two quads in text order, so index 0 is the Latin letter and index 1 the
    // Han character.
    ASSERT_EQ(mixed.quads.size(), 2u);
    EXPECT_EQ(mixed.quads[0].face, text->Fonts().Face(FontRole::Latin, false)->Id());
    EXPECT_EQ(mixed.quads[1].face, text->Fonts().Face(FontRole::CjkJP, false)->Id());
}

TEST_F(TextSystemTest, ThaiMarksSitAboveTheirConsonant) {
    // ท + SARA II + MAI EK: a vowel mark above the consonant and a tone mark above the vowel.
    const TextLayout& l = text->Layout("ที่", Style(64), {400, 200}, 1);
    ASSERT_EQ(l.quads.size(), 3u);
    // Sorted on a copy, because the layout is a const reference. Ordering by lower edge gives
    // consonant, vowel mark, tone mark without relying on the order in which the shaper emits
    // them.
    std::vector<GlyphQuad> q = l.quads;
    std::sort(q.begin(), q.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.rect.y < b.rect.y; });
    const UiRect& base = q[0].rect;
    const UiRect& vowel = q[1].rect;
    const UiRect& tone = q[2].rect;
    EXPECT_GE(vowel.y, base.yMax() - 6);   // above the consonant (touching at most)
    EXPECT_GT(tone.yMax(), vowel.yMax());  // stacked higher still
    // Each mark has to overlap the consonant horizontally: it starts before the consonant's right
    // edge and ends after its left edge.
    for (const UiRect* m : {&vowel, &tone}) {
        EXPECT_LT(m->x, base.xMax()) << "a mark must sit over its consonant, not after it";
        EXPECT_GT(m->xMax(), base.x);
    }
}

TEST_F(TextSystemTest, VietnameseStackedDiacriticsRiseAboveSingleOnes) {
    // e, ê (circumflex), ế (circumflex and acute): each taller than the last.
    float tops[3];
    const char* letters[] = {"e", "ê", "ế"};
    for (int i = 0; i < 3; ++i) {
        const TextLayout& l = text->Layout(letters[i], Style(64), {200, 200}, 1);
        // A precomposed letter is expected to be one glyph, so its quad's top edge is the height
        // of the letter with its marks.
        ASSERT_EQ(l.quads.size(), 1u) << letters[i];
        tops[i] = l.quads[0].rect.yMax();
    }
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
    // A decomposed sequence (e + circumflex + acute) positions its marks the same way.
    const TextLayout& decomposed = text->Layout("e\xCC\x82\xCC\x81", Style(64), {200, 200}, 1);
    EXPECT_TRUE(decomposed.missing.empty());
    // The marks may come as quads of their own here, so the top is taken over the whole layout.
    // Eight units at size 64 allow for marks placed a little differently from the precomposed
    // glyph.
    EXPECT_NEAR(Bounds(decomposed).y1, tops[2], 8);
}

TEST_F(TextSystemTest, LongTextWrapsAtSpacesInsideTheBox) {
    const char* para = "Cranes on this floor lift one container at a time onto the ships that sail past.";
    const TextLayout& wrapped = text->Layout(para, Style(28), {300, 1000}, 1);
    EXPECT_GE(wrapped.lineCount, 3);
    // Half a unit of slack on both sides allows for glyph edges that do not end exactly on the
    // box.
    EXPECT_LE(Bounds(wrapped).x1, 300.5f);
    EXPECT_GE(Bounds(wrapped).x0, -0.5f);
    TextStyle one = Style(28);
    one.wrap = false;
    const TextLayout& single = text->Layout(para, one, {300, 1000}, 1);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_GT(single.width, 300);
    // Without wrapping the line is kept whole and runs past the 300-unit box, which is reported
    // through fits instead of being cut.
    EXPECT_FALSE(single.fits);
}

TEST_F(TextSystemTest, ScriptsWithoutSpacesBreakBetweenCharacters) {
    // The minimum follows from the widths: twelve Han characters at size 32 take about 384 units,
    // and four of them (128) fit a 140-unit line, so three lines are needed.
    const struct {
        const char* text;
        const char* language;
        int minLines;
    } cases[] = {
        {"简体中文简体中文简体中文", "zh-Hans", 3},
        {"にほんごのぶんしょうはながい", "ja", 3},
        {"ภาษาไทยภาษาไทยภาษาไทยภาษาไทย", "th", 2},
        {"Averyveryverylongwordwithoutanyspaces", "en", 2},  // too wide alone: broken inside
    };
    for (const auto& c : cases) {
        TextStyle s = Style(32);
        s.language = c.language;
        const TextLayout& l = text->Layout(c.text, s, {140, 1000}, 1);
        EXPECT_GE(l.lineCount, c.minLines) << c.text;
        EXPECT_LE(Bounds(l).x1, 140.5f) << c.text;
    }
}

// Each case is the text cut where a line may start ("|"), in its language.
TEST_F(TextSystemTest, LineBreakerFollowsUnicodeLineBreakingWithThaiWords) {
    const struct {
        const char* language;
        const char* segments;
    } cases[] = {
        {"en", "Cranes |lift |one |box."},
        {"en", "Level-|up |12-3 |(a) "},  // after a hyphen, not inside a number, not before ")"
        {"en", "a\u200B|b"},              // zero width space: an explicit opportunity
        {"zh-Hans", "简|体|中|文。"},     // between characters, never before closing punctuation
        {"zh-Hans", "「中|文」"},         // never after an opening bracket
        {"th", "ภาษา|ไทย|ภาษา|ไทย"},      // Thai between words, from the dictionary
        {"th", "เมีย|ดูแล|เครน|อย่าง|ดี |การ|อัป|เกรด"},
        {"th", "ที่|นี่"},                   // marks stay on their consonant
        {"ko", "한국어 |텍스트입니다"},  // Korean at spaces only
        {"ko", "레벨5 |달성"},
        {"", "しょ|う|アッ|プ"},  // without a language: no break before small kana
        {"ja", "し|ょ|う"},       // Japanese custom: small kana may start a line
    };
    auto breaker = CreateLineBreaker();
    for (const auto& c : cases) {
        std::string text, segments(c.segments);
        std::vector<size_t> expected;  // byte offsets where a segment starts
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i] == '|')
                expected.push_back(text.size());
            else
                text += segments[i];
        }
        std::vector<char32_t> cps;
        std::vector<uint32_t> offsets;
        DecodeUtf8(text, cps, offsets);
        std::vector<uint8_t> breaks;
        breaker->Find(std::u32string_view(cps.data(), cps.size()), c.language, breaks);
        // The breaker returns one flag per codepoint, set where a line may start; the offsets from
        // decoding turn the flagged indexes back into byte positions. No case expects offset 0, so
        // flagging the first character fails.
        ASSERT_EQ(breaks.size(), cps.size());
        std::vector<size_t> found;
        for (size_t i = 0; i < cps.size(); ++i)
            if (breaks[i]) found.push_back(offsets[i]);
        EXPECT_EQ(found, expected) << c.language << " " << c.segments;
    }
    std::vector<uint8_t> none;
    breaker->Find(U"", "th", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(TextSystemTest, AlignmentPlacesTheTextInTheBox) {
    const Vector2 box{400, 200};
    // Three of the nine combinations plus three more, so that each horizontal and each vertical
    // setting is met twice, with different partners.
    const struct {
        TextAlignH h;
        TextAlignV v;
    } cases[] = {
        {TextAlignH::Left, TextAlignV::Top},     {TextAlignH::Center, TextAlignV::Middle},
        {TextAlignH::Right, TextAlignV::Bottom}, {TextAlignH::Center, TextAlignV::Top},
        {TextAlignH::Right, TextAlignV::Middle}, {TextAlignH::Left, TextAlignV::Bottom},
    };
    for (const auto& c : cases) {
        TextStyle s = Style(40);
        s.alignH = c.h;
        s.alignV = c.v;
        const TextLayout& l = text->Layout("Hamburg", s, box, 1);
        const Extent e = Bounds(l);
        const float cx = (e.x0 + e.x1) / 2;
        // The few units allowed here and on the right are for the blank margin that a glyph has
        // beside its ink.
        if (c.h == TextAlignH::Left) {
            EXPECT_LT(e.x0, 6);
        }
        if (c.h == TextAlignH::Center) {
            EXPECT_NEAR(cx, box.x / 2, 3);
        }
        if (c.h == TextAlignH::Right) {
            EXPECT_GT(e.x1, box.x - 6);
        }
        // The line box is a little taller than the letters; they sit within it.
        if (c.v == TextAlignV::Top) {
            // With y growing upwards, the top of the box is at box.y and the bottom at 0.
            EXPECT_GT(e.y1, box.y - l.height * 0.5f);
        }
        if (c.v == TextAlignV::Middle) {
            EXPECT_NEAR((e.y0 + e.y1) / 2, box.y / 2, l.height * 0.25f);
        }
        if (c.v == TextAlignV::Bottom) {
            EXPECT_LT(e.y0, l.height * 0.5f);
        }
        // Whatever the alignment, the ink must stay within the height of the box.
        EXPECT_GE(e.y0, -0.5f);
        EXPECT_LE(e.y1, box.y + 0.5f);
    }
}

TEST_F(TextSystemTest, BestFitShrinksUntilTheTextFits) {
    // Best fit treats fontSize as the upper limit and minSize as the lower one, so the result must
    // lie between 10 and 60.
    TextStyle s = Style(60);
    s.bestFit = true;
    s.minSize = 10;
    const TextLayout& fitted = text->Layout("Bahasa Indonesia is a long name", s, {240, 60}, 1);
    EXPECT_LT(fitted.fontSize, 60);
    EXPECT_GE(fitted.fontSize, 10);
    EXPECT_TRUE(fitted.fits);
    const Extent e = Bounds(fitted);
    EXPECT_LE(e.x1, 240.5f);
    EXPECT_LE(e.y1, 60.5f);
    // One size larger would not have fitted.
    TextStyle bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = fitted.fontSize + 1;
    EXPECT_FALSE(text->Layout("Bahasa Indonesia is a long name", bigger, {240, 60}, 1).fits);

    const TextLayout& roomy = text->Layout("OK", s, {600, 300}, 1);
    EXPECT_FLOAT_EQ(roomy.fontSize, 60);  // never grows past the size asked for
    // When maxSize is below fontSize, the smaller of the two is the limit: 30, although 60 would
    // fit the box as well.
    TextStyle capped = s;
    capped.maxSize = 30;
    EXPECT_FLOAT_EQ(text->Layout("OK", capped, {600, 300}, 1).fontSize, 30);

    // If even the smallest size is too large, the text is still laid out at that size, and fits
    // tells the caller that it overflows.
    const TextLayout& hopeless = text->Layout("Far too much text for a tiny box", s, {40, 12}, 1);
    EXPECT_FLOAT_EQ(hopeless.fontSize, 10);
    EXPECT_FALSE(hopeless.fits);
}

TEST_F(TextSystemTest, HardLineBreaksStartNewLines) {
    EXPECT_EQ(text->Layout("one\ntwo\nthree", Style(), {600, 600}, 1).lineCount, 3);
    // The CR LF pair counts as one break and the second LF as another, which leaves an empty line
    // between the words: three lines in all.
    EXPECT_EQ(text->Layout("one\r\n\ntwo", Style(), {600, 600}, 1).lineCount, 3);
    EXPECT_EQ(text->Layout("", Style(), {600, 600}, 1).quads.size(), 0u);
}

TEST_F(TextSystemTest, CodepointNoFontHasIsReportedOnceWithCodepointAndText) {
    // U+0378 is unassigned: no font can have it.
    const std::string broken = "Level \xCD\xB8 up";
    const TextLayout& l = text->Layout(broken, Style(), {600, 100}, 1);
    ASSERT_EQ(l.missing.size(), 1u);
    EXPECT_EQ(l.missing[0], 0x378u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "U+0378"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"" + broken + "\""));
    // Drawn visibly (the missing-glyph box), not silently dropped.
    EXPECT_EQ(l.quads.size(), 8u);
    TextStyle other = Style(20);
    // Another size is another layout, so this call cannot be answered from the cache. It meets the
    // missing codepoint again and must still not log a second error.
    text->Layout(broken, other, {600, 100}, 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(TextSystemTest, InvisibleFormatCharactersAreNotReported) {
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b would become part of \x8B.
    const TextLayout& l = text->Layout(
        "a\xE2\x80\x8B"
        "b\xEF\xBB\xBF",
        Style(), {600, 100}, 1);  // ZWSP, BOM
    EXPECT_TRUE(l.missing.empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// A malformed sequence yields one U+FFFD for each of its bytes, so the three bytes of an encoded
// surrogate become three replacements. The offsets must stay in step with the codepoints, one for
// each.
TEST_F(TextSystemTest, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        const char* bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A\xC3\xA9", {U'A', 0xE9}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x9A\xA2", {0x1F6A2}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xE4\xB8", {0xFFFD, 0xFFFD}},              // cut short
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xFF", {0xFFFD}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> cps;
        std::vector<uint32_t> offsets;
        DecodeUtf8(c.bytes, cps, offsets);
        EXPECT_EQ(cps, c.expected) << c.bytes;
        EXPECT_EQ(offsets.size(), cps.size());
    }
    text->Layout("bad \xC0\xAF bytes", Style(), {600, 100}, 1);  // shaped, not a crash
}

TEST_F(TextSystemTest, EncodedCodepointsDecodeBack) {
    // One of each length, and what cannot be encoded (a surrogate, past Unicode).
    const std::u32string in = {U'A', 0xE9, 0x4E2D, 0x1F6A2, 0xD800, 0x110000};
    std::string bytes;
    for (char32_t c : in) AppendUtf8(bytes, c);
    std::vector<char32_t> cps;
    std::vector<uint32_t> offsets;
    DecodeUtf8(bytes, cps, offsets);
    // The last two values are replaced when they are encoded, not when decoded: a surrogate
    // written out as its raw bytes would come back as three replacements instead of one.
    EXPECT_EQ(cps, (std::vector<char32_t>{U'A', 0xE9, 0x4E2D, 0x1F6A2, 0xFFFD, 0xFFFD}));
    // Lengths of 1, 2, 3 and 4 bytes put the first replacement at 10; it takes three bytes itself,
    // so the second starts at 13.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 1, 3, 6, 10, 13}));
}

TEST_F(TextSystemTest, LayoutsAreCachedUntilUnused) {
    TextSystem own;
    ASSERT_TRUE(own.Init());
    const TextLayout* first = &own.Layout("Collect", Style(), {300, 80}, 1);
    const TextLayout* again = &own.Layout("Collect", Style(), {300, 80}, 1);
    // Equal addresses show that the second call returned the stored layout. They are compared
    // before any Trim, which may drop what the pointers refer to.
    EXPECT_EQ(first, again);
    EXPECT_EQ(own.CachedLayouts(), 1u);
    own.Layout("Collect", Style(), {301, 80}, 1);  // another box is another layout
    EXPECT_EQ(own.CachedLayouts(), 2u);
    // Stands for three frames in which neither layout is asked for, one more than the limit of 2
    // passed to Trim.
    for (int frame = 0; frame < 3; ++frame) own.Trim(2);
    own.Layout("Collect", Style(), {300, 80}, 1);
    own.Trim(2);
    // Only the 300-unit layout was asked for again, so it is the one left.
    EXPECT_EQ(own.CachedLayouts(), 1u);
}

TEST_F(TextSystemTest, FullGlyphAtlasStartsOverAndLayoutsStayValid) {
    // A single page of 128 pixels is soon filled by glyphs of size 48, well before the 50 glyph
    // ids of the loop run out.
    GlyphAtlas small(128, 1);
    FontFace* face = text->Fonts().Face(FontRole::Latin, false);
    ASSERT_NE(face, nullptr);
    const uint32_t generation = small.Generation();
    // Stops at the first change of generation, which marks that the atlas was emptied to make
    // room. The call that causes it must still return its glyph, which is why at least one is
    // counted afterwards.
    for (uint32_t g = 30; g < 80 && small.Generation() == generation; ++g)
        ASSERT_NE(small.Get(*face, g, 48), nullptr);
    EXPECT_NE(small.Generation(), generation);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "pages are full"));
    EXPECT_EQ(small.PageCount(), 1);
    EXPECT_GE(small.GlyphCount(), 1u);
}

}  // namespace

namespace {

TEST_F(TextSystemTest, MeasureMatchesTheLayoutWithoutRasterising) {
    TextSystem own;
    ASSERT_TRUE(own.Init());
    TextStyle s;
    s.fontSize = 28;
    const char* para = "Cranes on this floor lift one container at a time onto the ships.";
    const Vector2 wrapped = own.Measure(para, s, 300);
    // A width of 0 means no limit: the paragraph stays on one line and comes out wider than 300.
    const Vector2 single = own.Measure(para, s, 0);
    // Checked before Layout is called, while only measuring has taken place; the shared system
    // would already hold glyphs from other tests.
    EXPECT_EQ(own.Atlas().GlyphCount(), 0u);
    EXPECT_LE(wrapped.x, 300.5f);
    EXPECT_GT(single.x, 300);
    // Two lines would be about twice the single height and three about three times, so a factor of
    // 2.5 separates them.
    EXPECT_GT(wrapped.y, single.y * 2.5f);  // three lines or more against one
    const TextLayout& drawn = own.Layout(para, s, {300, 1000}, 1);
    EXPECT_FLOAT_EQ(wrapped.x, drawn.width);
    EXPECT_FLOAT_EQ(wrapped.y, drawn.height);
    // Best fit is the widget's business: measuring ignores it.
    TextStyle fit = s;
    fit.bestFit = true;
    EXPECT_EQ(own.Measure(para, fit, 300), wrapped);
}

}  // namespace
