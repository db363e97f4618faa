#pragma once
// LangProxy: keeps one text element in the current language. It holds the
// language key shown (and its format arguments) and re-renders the element
// the moment the language changes, so no window has to refresh its labels.
// A label authored with a language key as its text translates itself: with
// no key set, the proxy takes the element's text as the key.
//
// Texts are normally set through Util::SetText / SetTextFormat, which add
// the proxy when it is missing.
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Subscription.h"
#include "game/data/StringFormat.h"

namespace engine {
class Text;
}

class LangProxy : public engine::Component {
public:
    // The language key shown ("" until set or taken from the element).
    std::string baseKey;
    // Format arguments of the key (empty: the text is shown unformatted).
    FormatArgs objs;
    engine::Text* txt = nullptr;
    bool hasInit = false;

    void Awake() override { Init(); }
    void OnEnable() override { Init(); }
    void OnDestroy() override { m_subs.Clear(); }

    // Once: finds the text element, takes its text as the key when none is
    // set, shows it, and starts following language changes.
    void Init();
    void SetData(const std::string& _key, const FormatArgs& _objs = {});
    // The element's text = the key in the current language, formatted with objs.
    void SetText();
    void OnLangChange();

    static void Register();

private:
    Subscriptions m_subs;
};
