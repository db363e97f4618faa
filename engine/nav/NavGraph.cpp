/*
 * Feeds an authored graph into the navigation and reads the navigation components from templates.
 * Edges are kept as pairs of names and turned into node numbers only during a scan, when the
 * children exist and have their positions. Bad names are logged and skipped, so the rest of the
 * graph is still built.
 */
#include "engine/nav/NavGraph.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCut.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void NavGraph::AddTo(Navigation& navigation) const {
    const std::string& graph = gameObject()->name;
    // The names are local to this call, so two graphs may use the same waypoint names, but an edge
    // cannot join one graph to another.
    std::map<std::string, int, std::less<>> byName;
    for (const Transform* child : transform().children()) {
        // The number comes from the navigation, not from the child's place in the list: a second
        // graph's first child follows the last node of the first graph.
        const int node = navigation.AddNode(child->position());
        // emplace keeps the earlier entry. The second waypoint is still a node, but with no name
        // leading to it, it gets no edges.
        if (!byName.emplace(child->gameObject()->name, node).second)
            Log::Error("NavGraph \"" + graph + "\": two waypoints are called \"" + child->gameObject()->name +
                       "\"; edges use the first");
    }
    for (const auto& [a, b] : edges) {
        const auto ia = byName.find(a), ib = byName.find(b);
        if (ia == byName.end() || ib == byName.end()) {
            Log::Error("NavGraph \"" + graph + "\": edge " + a + " - " + b + " names no waypoint \"" +
                       (ia == byName.end() ? a : b) + "\"");
            continue;
        }
        // An edge from a waypoint to itself passes the name check and is refused and logged by
        // AddEdge.
        navigation.AddEdge(ia->second, ib->second);
    }
}

void RegisterNavigationComponents() {
    ComponentRegistry::Register<NavGraph>("NavGraph", [](NavGraph& g, FieldReader& f) {
        const nlohmann::json* raw = f.Raw("edges");
        if (!raw) return;
        bool ok = raw->is_array();
        for (size_t i = 0; ok && i < raw->size(); ++i) {
            const nlohmann::json& e = (*raw)[i];
            // Both names are checked before get, which throws on a value that is not a string. A
            // single bad pair discards the whole list below.
            ok = e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_string();
            if (ok) g.edges.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
        }
        if (!ok) {
            f.Problem("edges", "expected an array of [\"from\", \"to\"] waypoint names");
            g.edges.clear();
        }
    });
    ComponentRegistry::Register<NavAgent>("NavAgent", [](NavAgent& a, FieldReader& f) {
        f.Read("speed", a.speed);
        f.Read("turningSpeed", a.turningSpeed);
        f.Read("endReachedDistance", a.endReachedDistance);
        f.Read("nextWaypointDistance", a.nextWaypointDistance);
        f.Read("isStopped", a.isStopped);
    });
    ComponentRegistry::Register<NavCut>("NavCut", [](NavCut& c, FieldReader& f) {
        f.Read("center", c.center);
        f.Read("size", c.size);
    });
}

}  // namespace engine
