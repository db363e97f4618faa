#pragma once
// LangBtnView: one button of the language window. A tap makes its language
// the current one (stored at once, every label re-renders) and closes the
// language window.
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
inline namespace widgets {
class Image;
}
}  // namespace engine

class LangBtnView {
public:
    static constexpr const char* kTxtName = "Text";
    // Button faces: the current language stands out.
    static constexpr const char* kSpriteSelected = "btn_green";
    static constexpr const char* kSpriteNormal = "btn_blue";

    // Wraps the button object `go` for language `lang`, showing `displayName`.
    // The view lives as long as its window, like the button it listens to.
    LangBtnView(engine::GameObject* go, int lang, const std::string& displayName);
    LangBtnView(const LangBtnView&) = delete;
    LangBtnView& operator=(const LangBtnView&) = delete;

    engine::GameObject* ItemGO = nullptr;
    engine::Button* btn = nullptr;
    engine::Text* txtName = nullptr;
    engine::Image* imgBG = nullptr;
    int lang = 0;

    void OnClick();
    void SetSelected(bool selected);
};
