#pragma once
// The reference pictures the rendering tests draw and check:
//   PortScene        - a quay with stacked containers, a tank, buoys, a crane
//                      mast, water and sky fog, with blob shadows
//   ShowcaseUi       - top bar with currencies, a nine-sliced panel with a
//                      wrapped paragraph, a progress bar, buttons, a radial
//                      cooldown and a toast
//   LanguageWindow   - every language's name in its own script on buttons
#include <string>
#include <vector>

#include "engine/render/SceneDrawList.h"
#include "engine/render/UiDrawList.h"

namespace rendertest {

struct LanguageName {
    const char* tag;
    const char* name;
};
// The fifteen languages of the game, each named in itself.
const std::vector<LanguageName>& Languages();

extern const engine::Color kSkyColor;
extern const engine::Color kUiBackground;

void BuildPortScene(engine::SceneDrawList& scene, float aspect);
void BuildShowcaseUi(engine::UiDrawList& ui);
void BuildLanguageWindow(engine::UiDrawList& ui, int selected);

}  // namespace rendertest
