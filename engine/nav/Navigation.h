#pragma once
// Navigation: the ground graph the agents drive on, and A* over it. One per
// engine context (Navigation::Current()).
//
//   the graph   waypoints (nodes) joined by two-way edges that cost their
//               length. Scan builds it from every NavGraph component active
//               in a scene (the authored graph of each factory map), in the
//               order they were made; code may also add nodes and edges
//   cuts        a NavCut that is active and enabled blocks the nodes inside
//               its box (a parked vehicle): no path goes through them
//   search      A* with the straight-line distance as its estimate; ties go
//               to the node added first, so a search always gives the same
//               path. An unreachable goal gives an empty path and a warning
//
// FindPath between two points drives from the node nearest the start to the
// node nearest the goal and then to the goal itself, leaving out the first
// node when the start already lies along the first edge, within 2.5 units
// of it (and the last when the goal lies along the last), so an agent never
// turns back to a node behind it. A scene without a ground graph lets agents drive straight.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavCut;
class Scene;

class Navigation {
public:
    // The navigation of the current engine context.
    static Navigation& Current();

    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // ------------------------------------------------------------ the graph
    // Forgets every node and edge.
    void Clear();
    // A new node; its index (nodes are numbered from 0 in the order added).
    int AddNode(Vector3 position);
    // A two-way edge; false (logged) for a node that does not exist or a loop.
    bool AddEdge(int a, int b);
    // Rebuilds the graph from the NavGraph components active in `scene`;
    // the number of nodes.
    int Scan(const Scene& scene);

    int nodeCount() const { return static_cast<int>(m_positions.size()); }
    int edgeCount() const { return static_cast<int>(m_edges.size()); }
    Vector3 NodePosition(int node) const { return m_positions[static_cast<size_t>(node)]; }
    // Changes whenever the graph or its cuts change (agents plan again).
    uint64_t version() const { return m_version; }

    // ----------------------------------------------------------------- cuts
    void AddCut(NavCut* cut);
    void RemoveCut(NavCut* cut);
    // Reads the cuts' boxes again (after one has moved).
    void RefreshCuts() { MarkCutsChanged(); }
    bool Blocked(int node) const;

    // --------------------------------------------------------------- search
    // The node nearest to `point` that no cut blocks; -1 when there is none.
    int NearestNode(Vector3 point) const;
    // The nodes from `from` to `to`, both included; empty when there is no
    // way (logged) or either is blocked or does not exist.
    std::vector<int> FindPath(int from, int to) const;
    // The points to drive through from `from` to `to`, ending with `to`;
    // empty when there is no way (logged).
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to) const;

private:
    struct Edge {
        int a, b;
    };
    struct Link {
        int node;
        float cost;
    };
    void MarkChanged();
    void MarkCutsChanged();
    void BuildLinks() const;
    void UpdateBlocked() const;

    std::vector<Vector3> m_positions;
    std::vector<Edge> m_edges;
    std::vector<NavCut*> m_cuts;
    uint64_t m_version = 1;
    // Built on first use after a change.
    mutable bool m_linksDirty = true;
    mutable bool m_blockedDirty = true;
    mutable std::vector<uint32_t> m_linkStart;  // node i's links are [m_linkStart[i], m_linkStart[i + 1])
    mutable std::vector<Link> m_links;
    mutable std::vector<uint8_t> m_blocked;
    // The search's per-node state, kept between searches; a node's entries
    // count only when its stamp is the current search's.
    mutable std::vector<float> m_cost;
    mutable std::vector<int> m_parent;
    mutable std::vector<uint32_t> m_stamp;
    mutable std::vector<uint8_t> m_closed;
    mutable uint32_t m_search = 0;
};

}  // namespace engine
