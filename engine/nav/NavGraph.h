#pragma once
// NavGraph: a ground graph authored with a map. Every child of its object is
// a waypoint where it stands (its world position when the graph is scanned);
// `edges` joins waypoints by their names, both ways. Navigation::Scan reads
// every NavGraph active in the scene.
//
// Template:
//   { "name": "Nav", "components": [ { "type": "NavGraph",
//       "edges": [["Gate", "Yard"], ["Yard", "Quay"]] } ],
//     "children": [ { "name": "Gate", "transform": { "position": [0, 0, -40] } }, ... ] }
//
// An edge naming a waypoint that is not a child, or a name two children
// share, is reported when the graph is scanned (the first such child counts).
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Navigation;

class NavGraph : public Component {
public:
    std::vector<std::pair<std::string, std::string>> edges;

    // Adds this graph's waypoints and edges to `navigation`.
    void AddTo(Navigation& navigation) const;
};

// Registers NavGraph, NavAgent and NavCut for templates.
void RegisterNavigationComponents();

}  // namespace engine
