#include "game/data/LangProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/data/RefLanguage.h"

LangProxy::~LangProxy() {
    Unregister();
}

void LangProxy::Init() {
    if (hasInit) return;
    hasInit = true;
    txt = gameObject()->GetComponent<engine::Text>();
    // A label authored with a language key as its text translates itself.
    if (baseKey.empty() && txt) baseKey = txt->text;
    SetText();
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack::Bind<&LangProxy::OnLangChange>(this));
    m_registered = true;
}

void LangProxy::SetData(const std::string& _key, const FormatArgs& _objs) {
    Init();
    baseKey = _key;
    objs = _objs;
    SetText();
}

void LangProxy::SetText() {
    if (baseKey.empty() || !txt) return;
    txt->SetText(objs.empty() ? RefLanguage::GetValue(baseKey) : RefLanguage::GetValueParam(baseKey, objs));
}

void LangProxy::OnLangChange(const MsgArgs&) {
    SetText();
}

void LangProxy::Unregister() {
    if (!m_registered) return;
    m_registered = false;
    // The bus may already be gone when the whole process state is torn down.
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack::Bind<&LangProxy::OnLangChange>(this));
}

void LangProxy::Register() {
    engine::ComponentRegistry::Register<LangProxy>("LangProxy");
}
