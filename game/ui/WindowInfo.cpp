/*
 * Fills a WindowInfo from the fields of its window template. The reader turns enum names into
 * values and corrects a negative animTime on the spot, so code that later plays the animation is
 * not handed a negative duration from a template.
 */
#include "game/ui/WindowInfo.h"

#include <functional>

#include "engine/scene/ComponentRegistry.h"

void WindowInfo::Register() {
    engine::ComponentRegistry::Register<WindowInfo>("WindowInfo", [](WindowInfo& w, engine::FieldReader& f) {
        const std::initializer_list<std::pair<std::string_view, WindowType>> kWindowTypes = {
            {"Normal", WindowType::Normal},
            {"Modal", WindowType::Modal},
            {"Tips", WindowType::Tips},
            {"System", WindowType::System}};
        // Shared by openAnimType and closeAnimType, so a name added here becomes valid for both.
        const std::initializer_list<std::pair<std::string_view, OpenAnimType>> kAnimTypes = {
            {"None", OpenAnimType::None},
            {"Position", OpenAnimType::Position},
            {"Scale", OpenAnimType::Scale},
            {"Alpha", OpenAnimType::Alpha},
            {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
            {"Custom", OpenAnimType::Custom}};
        f.ReadEnum("windowType", w.windowType, kWindowTypes);
        f.ReadEnum("openAnimType", w.openAnimType, kAnimTypes);
        f.ReadEnum("closeAnimType", w.closeAnimType, kAnimTypes);
        // Checked only when a value was read: -0.5 is reported and becomes 0, while 0 itself is
        // accepted.
        if (f.Read("animTime", w.animTime) && w.animTime < 0) {
            f.Problem("animTime", "must not be negative");
            w.animTime = 0;
        }
        f.Read("closeOnEmpty", w.closeOnEmpty);
        f.Read("mask", w.mask);
        f.Read("defaultPos", w.defaultPos);
        f.Read("openPos", w.openPos);
        f.Read("group", w.group);
    });
}
