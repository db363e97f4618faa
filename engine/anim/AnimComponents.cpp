/*
 * Teaches the component registry to build an Animator from JSON: the callback fills speed and
 * update mode, then resolves the controller either by name through AnimatorController::Load or
 * from an inline object through FromJson. Both ways end in SetController, and failures go to the
 * FieldReader as problems.
 */
#include "engine/anim/AnimComponents.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator", [](Animator& a, FieldReader& f) {
        f.Read("speed", a.speed);
        f.ReadEnum(
            "updateMode", a.updateMode,
            {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}});
        const nlohmann::json* c = f.Raw("controller");
        // Without a controller field the Animator is left without one, and its Step then returns
        // at once.
        if (!c) return;
        if (c->is_string()) {
            if (auto ctrl = AnimatorController::Load(c->get<std::string>()))
                a.SetController(ctrl);
            else
                f.Problem("controller", "no animator controller \"" + c->get<std::string>() + "\"");
        } else if (c->is_object()) {
            // f.place() is "file /pointer" of the component.
            const std::string& place = f.place();
            // A place of "a.json /components/0" splits into file "a.json" and pointer
            // "/components/0/controller"; with no space the whole place is the file.
            const size_t space = place.find(' ');
            const std::string file = space == std::string::npos ? place : place.substr(0, space);
            const std::string pointer =
                (space == std::string::npos ? std::string() : place.substr(space + 1)) + "/controller";
            std::vector<std::string> problems;
            auto ctrl = AnimatorController::FromJson(*c, file, &problems, pointer);
            // Reported through the reader, so template checks count them:
            // "file /components/0/controller: /states/1/clip: no clip named ...".
            const std::string prefix = place + "/controller";
            for (const std::string& p : problems) {
                std::string message = p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
                // A problem about the controller object itself has only ": text" left once the
                // prefix is cut.
                if (message.rfind(": ", 0) == 0) message = message.substr(2);
                f.Problem("controller", message);
            }
            // A null result is acceptable here, since SetController then just leaves the Animator
            // idle.
            a.SetController(std::move(ctrl));
        } else {
            f.Problem("controller", "expected a controller name or an inline controller");
        }
    });
}

}  // namespace engine
