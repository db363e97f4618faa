/*
 * Shows the translation of a stored key in the Text of the same object. Init finds the label and
 * subscribes once, SetData replaces key and arguments, and each language change looks the text up
 * again.
 */
#include "game/data/LangProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/data/RefLanguage.h"

void LangProxy::Init() {
    if (hasInit) return;
    hasInit = true;
    txt = gameObject()->GetComponent<engine::Text>();
    // A label authored with a language key as its text translates itself.
    if (baseKey.empty() && txt) baseKey = txt->text;
    SetText();
    m_subs.Add(Send::RegisterMsg<SendType::LangChange, &LangProxy::OnLangChange>(this));
}

void LangProxy::SetData(const std::string& _key, const FormatArgs& _objs) {
    // SetText does nothing until Init has found txt.
    Init();
    baseKey = _key;
    objs = _objs;
    SetText();
}

void LangProxy::SetText() {
    // With an empty key the label keeps the text it has.
    if (baseKey.empty() || !txt) return;
    txt->SetText(objs.empty() ? RefLanguage::GetValue(baseKey) : RefLanguage::GetValueParam(baseKey, objs));
}

void LangProxy::OnLangChange() {
    SetText();
}

void LangProxy::Register() {
    engine::ComponentRegistry::Register<LangProxy>("LangProxy");
}
