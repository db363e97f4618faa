#pragma once
// LinkProxy: names two objects and a list of objects below a model, so code
// reaches the parts it moves without knowing the model's hierarchy. A crane
// model links its carried box (first) and its level looks (list); a farm
// vessel its wreck looks and water splash. Paths are below the proxy's own
// object, set in the template:
//   {"type": "LinkProxy", "first": "Boom/Trolley/Box", "list": ["Look_1", "Look_2", "Look_3"]}
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class LinkProxy : public engine::Component {
public:
    std::string firstPath;
    std::string secondPath;
    std::vector<std::string> listPaths;

    // The linked objects, looked up below this object; null (or left out of
    // the list) when a path finds nothing.
    engine::GameObject* First() const;
    engine::GameObject* Second() const;
    std::vector<engine::GameObject*> List() const;

    static void Register();

private:
    engine::GameObject* At(const std::string& path) const;
};
