// Long labels that wrap, drawn offscreen and written as pictures: Thai breaks
// only between words, Chinese and Japanese between characters but never
// before closing punctuation. Each picture is checked for a line of ink in
// every line of the layout, for no ink outside the label's box, and the
// layout's lines for starting where a line may start.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

struct WrapCase {
    const char* picture;   // file name in the output folder
    const char* language;  // BCP 47 tag of the label
    // The label cut where a line may start ("|"). Thai: the words of the
    // sentence. Chinese and Japanese: every character, with closing
    // punctuation kept on the character before it.
    const char* segments;
};

const WrapCase kCases[] = {
    {"text_wrap_thai", "th",
     "เมีย|ดูแล|เครน|อย่าง|ดี |การ|อัป|เกรด|จึง|ถูก|ลง|และ|ชั้น|ใหม่|เปิด|เร็ว|ขึ้น |นอ|ร่า|นำ|เรือ|เข้า|ท่า|ตอน|"
     "กลาง|คืน |ท่าเรือ|จึง|ทำ|เงิน|ได้|นาน|ขึ้น|ขณะ|คุณ|ไม่|อยู่"},
    {"text_wrap_chinese", "zh-Hans",
     "米|娅|把|起|重|机|保|养|得|很|好，|升|级|更|便|宜，|楼|层|也|开|得|更|快。|雨|果|叫|得|出|每|艘|船|的|"
     "名|字。"},
    {"text_wrap_japanese", "ja",
     "ミ|ア|が|ク|レ|ー|ン|を|整|備|し|て|い|る|の|で、|ア|ッ|プ|グ|レ|ー|ド|が|安|く|な|り、|フ|ロ|ア|も|早|"
     "く|開|き|"
     "ま|す。"},
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.picture;
}

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {
protected:
    void SetUp() override {
        renderer = SharedRenderer();
        if (!renderer) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        ASSERT_TRUE(renderer->Text().Ready()) << "the Noto fonts are not installed";
        Log::Clear();
    }
    Renderer* renderer = nullptr;
};

TEST_P(TextWrapTest, LongLabelWrapsInsideItsBoxWhereALineMayStart) {
    const WrapCase& c = GetParam();
    std::string text;
    std::vector<uint32_t> starts{0};
    for (const char* p = c.segments; *p; ++p) {
        if (*p == '|')
            starts.push_back(static_cast<uint32_t>(text.size()));
        else
            text += *p;
    }

    // A pale card with the label's box a shade darker, the text dark on it.
    const UiRect box{110, 560, 500, 420};
    const Color card = Color::FromBytes(250, 246, 236), boxShade = Color::FromBytes(236, 228, 210);
    const Color ink = Color::FromBytes(31, 48, 80);
    TextStyle style;
    style.fontSize = 40;
    style.language = c.language;
    UiDrawList ui;
    ui.AddRect({60, 500, 600, 540}, card);
    ui.AddRect(box, boxShade);
    ui.AddText(box, text, style, ink);
    renderer->BeginFrame(Color::FromBytes(64, 120, 170));
    renderer->DrawCanvas(ui, {720, 1280});
    renderer->EndFrame();
    Bitmap img;
    ASSERT_TRUE(Capture(img));
    ASSERT_TRUE(img.SavePng(OutputDir() / (std::string(c.picture) + ".png")));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    // The layout the label was drawn with: several lines, each starting where a line may.
    const TextLayout& layout = renderer->Text().Layout(text, style, {box.width, box.height}, 1);
    EXPECT_TRUE(layout.missing.empty());
    EXPECT_TRUE(layout.fits);
    ASSERT_GE(layout.lineCount, 3);
    ASSERT_EQ(layout.lineStarts.size(), static_cast<size_t>(layout.lineCount));
    for (size_t i = 0; i < layout.lineStarts.size(); ++i) {
        EXPECT_NE(std::find(starts.begin(), starts.end(), layout.lineStarts[i]), starts.end())
            << "line " << i << " starts inside a word: \"" << text.substr(layout.lineStarts[i], 24) << "\"";
        if (i > 0) {
            EXPECT_GT(layout.lineStarts[i], layout.lineStarts[i - 1]);
        }
    }

    // Ink in every line's band of the box (rows of the picture count from the top).
    const Rgb shade{236, 228, 210}, paper{250, 246, 236};
    const float lineH = layout.height / static_cast<float>(layout.lineCount);
    const int left = static_cast<int>(box.x), right = static_cast<int>(box.xMax());
    for (int line = 0; line < layout.lineCount; ++line) {
        const int top = 1280 - static_cast<int>(box.yMax() - static_cast<float>(line) * lineH);
        const int bottom = 1280 - static_cast<int>(box.yMax() - static_cast<float>(line + 1) * lineH);
        EXPECT_GT(CountDiffering(img, left, top, right, bottom, shade, 60), 150) << "line " << line;
    }
    // No ink on the card around the box.
    const int boxTop = 1280 - static_cast<int>(box.yMax()), boxBottom = 1280 - static_cast<int>(box.y);
    EXPECT_EQ(CountDiffering(img, 60, 1280 - 1040, 720 - 60, boxTop, paper, 60), 0);
    EXPECT_EQ(CountDiffering(img, 60, boxBottom, 720 - 60, 1280 - 500, paper, 60), 0);
    EXPECT_EQ(CountDiffering(img, 60, boxTop, left, boxBottom, paper, 60), 0);
    EXPECT_EQ(CountDiffering(img, right, boxTop, 720 - 60, boxBottom, paper, 60), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextWrapTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             return std::string(info.param.picture);
                         });

}  // namespace
