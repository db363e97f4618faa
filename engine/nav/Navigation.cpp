// Navigation: building the graph, the cuts, and the searches.
//
//   the graph  - Clear, AddNode, AddEdge, Scan, BuildLinks
//   cuts       - AddCut, RemoveCut, UpdateBlocked
//   search     - NearestNode, FindPath (nodes), FindPath (points)
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/nav/NavCut.h"
#include "engine/nav/NavGraph.h"
#include "engine/scene/Scene.h"

namespace engine {

Navigation& Navigation::Current() {
    return EngineContext::Current().navigation();
}

Navigation::Navigation() = default;

Navigation::~Navigation() {
    // Cuts may outlive the navigation; clearing their pointer keeps their destructors from calling
    // into a dead object.
    for (NavCut* cut : m_cuts) cut->m_navigation = nullptr;
}

// -------------------------------------------------------------- the graph

void Navigation::MarkChanged() {
    // Only flags are set here, so adding many nodes stays cheap; the links and blocked flags are
    // rebuilt once, by the next query that needs them.
    ++m_version;
    m_linksDirty = true;
    m_blockedDirty = true;
}

// The links do not depend on the cuts, so only the blocked flags are made again.
void Navigation::MarkCutsChanged() {
    ++m_version;
    m_blockedDirty = true;
}

// The cuts stay listed and apply to whatever graph is built next.
void Navigation::Clear() {
    m_positions.clear();
    m_edges.clear();
    MarkChanged();
}

int Navigation::AddNode(Vector3 position) {
    m_positions.push_back(position);
    MarkChanged();
    return nodeCount() - 1;
}

bool Navigation::AddEdge(int a, int b) {
    // BuildLinks indexes by these numbers without checking them, so a bad one must be stopped
    // here.
    if (a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount() || a == b) {
        Log::Error("Navigation.AddEdge: no edge from node " + std::to_string(a) + " to node " +
                   std::to_string(b) + " (" + std::to_string(nodeCount()) + " nodes)");
        return false;
    }
    m_edges.push_back({a, b});
    MarkChanged();
    return true;
}

int Navigation::Scan(const Scene& scene) {
    // This also drops nodes and edges that code added by hand; add those after the scan.
    Clear();
    for (const NavGraph* graph : scene.FindObjectsOfType<NavGraph>()) graph->AddTo(*this);
    return nodeCount();
}

// Packs the links of all nodes into one array by counting, summing and filling. For three nodes
// with edges 0-1 and 1-2, the counts, stored one place up, are 0 1 2 1 and sum to 0 1 3 4: node 1
// owns links 1 and 2.
void Navigation::BuildLinks() const {
    if (!m_linksDirty) return;
    const size_t n = m_positions.size();
    m_linkStart.assign(n + 1, 0);
    for (const Edge& e : m_edges) {
        ++m_linkStart[static_cast<size_t>(e.a) + 1];
        ++m_linkStart[static_cast<size_t>(e.b) + 1];
    }
    for (size_t i = 0; i < n; ++i) m_linkStart[i + 1] += m_linkStart[i];
    m_links.resize(m_linkStart[n]);
    // A moving write position for each node; m_linkStart itself must keep the starts for the
    // search.
    std::vector<uint32_t> fill(m_linkStart.begin(), m_linkStart.end() - 1);
    for (const Edge& e : m_edges) {
        const float cost =
            Vector3::Distance(m_positions[static_cast<size_t>(e.a)], m_positions[static_cast<size_t>(e.b)]);
        m_links[fill[static_cast<size_t>(e.a)]++] = {e.b, cost};
        m_links[fill[static_cast<size_t>(e.b)]++] = {e.a, cost};
    }
    // The search state is sized with the links, so it fits the nodes. Stamps of 0 match no search,
    // since the first one runs as number 1.
    m_cost.assign(n, 0);
    m_parent.assign(n, -1);
    m_stamp.assign(n, 0);
    m_closed.assign(n, 0);
    m_search = 0;
    m_linksDirty = false;
}

// ------------------------------------------------------------------- cuts

void Navigation::AddCut(NavCut* cut) {
    // A cut is listed with one navigation at a time, so adding it again changes nothing.
    if (!cut || cut->m_navigation) return;
    cut->m_navigation = this;
    m_cuts.push_back(cut);
    MarkCutsChanged();
}

void Navigation::RemoveCut(NavCut* cut) {
    // Both OnDisable and the cut's destructor may end up here; after the first removal the pointer
    // no longer matches.
    if (!cut || cut->m_navigation != this) return;
    std::erase(m_cuts, cut);
    cut->m_navigation = nullptr;
    MarkCutsChanged();
}

void Navigation::UpdateBlocked() const {
    if (!m_blockedDirty) return;
    m_blocked.assign(m_positions.size(), 0);
    // The boxes are read at this moment, with the transforms as they stand, and not again until
    // something marks the flags dirty.
    for (const NavCut* cut : m_cuts)
        for (size_t i = 0; i < m_positions.size(); ++i)
            if (cut->Contains(m_positions[i])) m_blocked[i] = 1;
    m_blockedDirty = false;
}

bool Navigation::Blocked(int node) const {
    // A node that does not exist counts as blocked, which lets FindPath check both cases in one
    // call.
    if (node < 0 || node >= nodeCount()) return true;
    UpdateBlocked();
    return m_blocked[static_cast<size_t>(node)] != 0;
}

// ----------------------------------------------------------------- search

int Navigation::NearestNode(Vector3 point) const {
    UpdateBlocked();
    int best = -1;
    float bestSqr = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_positions.size(); ++i) {
        if (m_blocked[i]) continue;
        const float sqr = (m_positions[i] - point).sqrMagnitude();
        // The strict comparison keeps the earlier node when two are equally near.
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<int> Navigation::FindPath(int from, int to) const {
    // Blocked also brings m_blocked up to date, which the loop below reads directly.
    if (Blocked(from) || Blocked(to)) {
        Log::Warning("Navigation: no path from node " + std::to_string(from) + " to node " +
                     std::to_string(to) + " (missing or blocked)");
        return {};
    }
    BuildLinks();
    // A new search number makes all entries of the last search stale without clearing the arrays.
    // The arrays are shared, so searches on one navigation must not overlap.
    if (++m_search == 0) {  // the stamps went round: start them over
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_search = 1;
    }
    const Vector3 goal = m_positions[static_cast<size_t>(to)];
    // Edges cost their straight length, so this estimate does not exceed the real remaining cost,
    // which A* needs to find the shortest path.
    auto estimate = [&](int n) { return Vector3::Distance(m_positions[static_cast<size_t>(n)], goal); };
    // Open nodes by estimated total cost; equal ones by node number.
    struct Open {
        float f;
        int node;
        // With std::greater the queue puts the smallest entry on top instead of the largest.
        bool operator>(const Open& o) const { return f != o.f ? f > o.f : node > o.node; }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    // Records a way to a node if it is the first in this search or cheaper than the known one. The
    // queue cannot change an entry, so a cheaper way is pushed as a second one and the older is
    // skipped when it comes up.
    auto reach = [&](int n, float cost, int parent) {
        const size_t i = static_cast<size_t>(n);
        // The stamp is tested first: without a match, the closed flag and cost belong to an
        // earlier search.
        if (m_stamp[i] == m_search && (m_closed[i] || m_cost[i] <= cost)) return;
        m_stamp[i] = m_search;
        m_closed[i] = 0;
        m_cost[i] = cost;
        m_parent[i] = parent;
        open.push({cost + estimate(n), n});
    };
    reach(from, 0, -1);
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        const size_t i = static_cast<size_t>(top.node);
        if (m_closed[i]) continue;  // an older, dearer entry of a node already done
        m_closed[i] = 1;
        // The search ends when the goal is taken from the queue, not when it is first reached,
        // since a cheaper way could still turn up in between.
        if (top.node == to) break;
        for (uint32_t k = m_linkStart[i]; k < m_linkStart[i + 1]; ++k) {
            const Link& l = m_links[k];
            if (!m_blocked[static_cast<size_t>(l.node)]) reach(l.node, m_cost[i] + l.cost, top.node);
        }
    }
    const size_t goalIndex = static_cast<size_t>(to);
    if (m_stamp[goalIndex] != m_search || !m_closed[goalIndex]) {
        Log::Warning("Navigation: no path from node " + std::to_string(from) + " to node " +
                     std::to_string(to));
        return {};
    }
    std::vector<int> path;
    // Follows the parents back from the goal; the start's parent of -1 ends the walk.
    for (int n = to; n >= 0; n = m_parent[static_cast<size_t>(n)]) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

namespace {

// `p` lies along the segment a-b, strictly between its ends and no further
// than kAlongReach from it on the ground plane. A point off to the side is
// not on the edge: leaving out the node would cut the corner across
// whatever lies between (a lawn, a building).
constexpr float kAlongReach = 2.5f;

// t is how far along a-b the point projects, from 0 at a to 1 at b. With a at x 0 and b at x 10, a
// point at x 4, z 2 gives t 0.4 and lies 2 off the line, so it counts; at z 3 it does not.
bool Along(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab{b.x - a.x, 0, b.z - a.z};
    const Vector3 ap{p.x - a.x, 0, p.z - a.z};
    const float len2 = ab.sqrMagnitude();
    // Ends that coincide on the ground plane give no direction, and the division below would be by
    // zero.
    if (len2 <= 0) return false;
    const float t = Vector3::Dot(ap, ab) / len2;
    if (t <= 0 || t >= 1) return false;
    return (ap - ab * t).sqrMagnitude() <= kAlongReach * kAlongReach;
}

}  // namespace

std::vector<Vector3> Navigation::FindPath(Vector3 from, Vector3 to) const {
    if (m_positions.empty()) return {to};  // no ground graph: straight there
    const int start = NearestNode(from), goal = NearestNode(to);
    if (start < 0 || goal < 0) {
        Log::Warning("Navigation: no path, every node is blocked");
        return {};
    }
    // With one node nearest to both points, going through it could only be a detour.
    if (start == goal) return {to};
    const std::vector<int> nodes = FindPath(start, goal);
    if (nodes.empty()) return {};
    std::vector<Vector3> points;
    points.reserve(nodes.size() + 1);
    for (int n : nodes) points.push_back(m_positions[static_cast<size_t>(n)]);
    // The start is already on the first edge, so driving to its first node would mean turning
    // back.
    if (points.size() >= 2 && Along(from, points[0], points[1])) points.erase(points.begin());
    if (points.size() >= 2 && Along(to, points[points.size() - 2], points.back())) points.pop_back();
    points.push_back(to);
    return points;
}

}  // namespace engine
