// Content checks of the scene templates under content/Prefab: every one loads
// without a problem; every effect in the pool folder "Particle" plays when it
// is shown (and dies out when it is not a loop); the flying icon has the
// child its proxy shows the currency on; the interface effects the panels
// play hold the paths the panels name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/view/FxCoinProxy.h"
#include "game/view/PlayFxProxy.h"
#include "game/view/ViewComponents.h"
#include "support/TestEnv.h"

namespace {

// Every emitter in the tree plays when shown and emits something; a one-shot
// one is over within its effect's life (`life` seconds): a burst is born at
// once, a rate keeps emitting for the duration.
void EffectPlaysWhenShown(engine::GameObject& root, float life, std::vector<std::string>& problems) {
    const auto emitters = root.GetComponentsInChildren<engine::ParticleEmitter>(true);
    if (emitters.empty()) problems.push_back("no ParticleEmitter");
    for (const engine::ParticleEmitter* e : emitters) {
        const engine::ParticleSettings& s = e->sim.settings;
        const std::string where = e->gameObject()->name + ": ";
        if (!s.playOnEnable) problems.push_back(where + "does not play when shown");
        if (s.burst <= 0 && s.rate <= 0) problems.push_back(where + "emits nothing");
        if (s.lifetime.x <= 0 || s.lifetime.y < s.lifetime.x)
            problems.push_back(where + "bad lifetime range");
        const float lastBirth = s.rate > 0 ? s.duration : 0;
        if (!s.loop && lastBirth + s.lifetime.y > life + 1e-4f)
            problems.push_back(where + "outlives the effect's " + std::to_string(life) + " s");
    }
}

class ViewContentTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        ViewComponents::Register();
    }
};

TEST_F(ViewContentTest, EverySceneTemplateIsSound) {
    const std::vector<std::string> names = TemplatesUnder("Prefab");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const std::vector<std::string> problems = engine::TemplateCheck(name);
        EXPECT_TRUE(problems.empty()) << name << ":" << ProblemLines(problems);
    }
}

// The one-shot effects the views play with a life of 1 s, and the effects the
// crane and the floor start and stop themselves.
TEST_F(ViewContentTest, EveryEffectInTheParticleFolderPlaysWhenShown) {
    const std::string folder = std::string("Prefab/") + PlayFxProxy::kPoolFolder + "/";
    for (const char* name : {"fx_upgradeStar", "fx_forkliftUnlock", "fx_truckUnlock", "Fx_FarmCraneUnlock",
                             "Fx_Collect", "fx_SmokeAdd", "fx_SpeedDouble"}) {
        const std::vector<std::string> problems = engine::TemplateCheck(
            folder + name, {""}, [](engine::GameObject& root, std::vector<std::string>& out) {
                EffectPlaysWhenShown(root, 1, out);
            });
        EXPECT_TRUE(problems.empty()) << name << ":" << ProblemLines(problems);
    }
    const std::vector<std::string> problems =
        engine::TemplateCheck(folder + "FxFly", {FxCoinProxy::kIconPath},
                              [](engine::GameObject& root, std::vector<std::string>& out) {
                                  engine::GameObject* icon = root.Find(FxCoinProxy::kIconPath);
                                  if (icon && !icon->GetComponent<engine::Image>())
                                      out.push_back("imgIcon has no Image");
                              });
    EXPECT_TRUE(problems.empty()) << "FxFly:" << ProblemLines(problems);
}

// The panels play these themselves (on an upgrade, on a collect), so they wait to be played.
TEST_F(ViewContentTest, TheInterfaceEffectsHoldTheEmittersThePanelsPlay) {
    struct Case {
        const char* name;
        const char* path;
    };
    for (const Case& c : {Case{"ui/Prefab/FX_getCoin2", "getcash"}, Case{"ui/Prefab/FX_box_ui", ""}}) {
        const std::string path = c.path;
        const std::vector<std::string> problems = engine::TemplateCheck(
            c.name, {path}, [path](engine::GameObject& root, std::vector<std::string>& out) {
                engine::GameObject* at = root.Find(path);
                auto* e = at ? at->GetComponent<engine::UiParticleEmitter>() : nullptr;
                if (!e) {
                    out.push_back("no UiParticleEmitter at \"" + path + "\"");
                    return;
                }
                if (e->sim.settings.playOnEnable) out.push_back("plays when shown");
                if (e->sim.settings.burst <= 0) out.push_back("bursts nothing");
                if (e->sprite.name.empty()) out.push_back("no sprite");
            });
        EXPECT_TRUE(problems.empty()) << c.name << ":" << ProblemLines(problems);
    }
}

}  // namespace
