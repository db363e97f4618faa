// RecycleList: the row pattern, the visible range and the reuse of items.
#include "engine/ui/RecycleList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

RecycleList::RecycleList() = default;
RecycleList::~RecycleList() = default;

void RecycleList::Awake() {
    if (!sceneItem.empty())
        if (GameObject* authored = gameObject()->Find(sceneItem)) authored->SetActive(false);
}

ScrollRect* RecycleList::scroll() const {
    return gameObject()->GetComponent<ScrollRect>();
}

RectTransform* RecycleList::contentRect() const {
    ScrollRect* s = scroll();
    return s ? s->contentRect() : nullptr;
}

// The scene is asked before `go` is dereferenced, since a stored pointer may outlive its object.
// Rows and free items both keep such pointers, so they are tested here before reuse.
bool RecycleList::Alive(const GameObject* go) const {
    return go && gameObject()->scene()->IsAlive(go) && !go->destroyed();
}

// A negative count is taken as 0. m_fillAll makes rows that stay visible be filled again too, as
// the data behind their index may have changed.
void RecycleList::SetCount(int count) {
    m_count = std::max(0, count);
    m_fillAll = true;
    SetLayout();
}

void RecycleList::RefreshVisible() {
    m_fillAll = true;
    SetLayout();
}

std::vector<std::pair<int, GameObject*>> RecycleList::VisibleItems() const {
    std::vector<std::pair<int, GameObject*>> out;
    for (const Row& r : m_rows)
        if (Alive(r.item)) out.emplace_back(r.index, r.item);
    // Rows are stored in the order they appeared, which after scrolling back is not index order.
    std::sort(out.begin(), out.end());
    return out;
}

// -------------------------------------------------------------- row pattern

namespace {

// The node reached from `node` by the child names of `path`.
const nlohmann::json* FindNode(const nlohmann::json& node, std::string_view path) {
    // An empty path returns `node` itself; "a/b" takes the first child named "a", then the first
    // named "b" below it. Of several children with the same name, the later ones cannot be
    // reached.
    const nlohmann::json* at = &node;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto children = at->find("children");
        if (children == at->end() || !children->is_array()) return nullptr;
        const nlohmann::json* next = nullptr;
        for (const nlohmann::json& c : *children)
            if (c.is_object() && c.value("name", std::string()) == step) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

}  // namespace

bool RecycleList::LoadTemplate() {
    if (m_template) return true;
    if (m_templateTried) return false;
    // Set before the attempt, so a failure is not loaded and logged again for every row; a changed
    // itemTemplate is not picked up afterwards.
    m_templateTried = true;
    if (itemTemplate.empty()) return false;
    const Template* whole = Template::Load(itemTemplate);
    if (!whole) return false;
    const nlohmann::json* node = FindNode(whole->root(), itemNode);
    if (!node) {
        Log::Error("RecycleList \"" + gameObject()->name + "\": template \"" + itemTemplate +
                   "\" has no node \"" + itemNode + "\"");
        return false;
    }
    // The node is written out and parsed as a template of its own, so each item instantiates just
    // that subtree.
    m_template = Template::Parse(itemTemplate + "/" + itemNode, node->dump(), whole->file());
    return m_template != nullptr;
}

// Reuses a free item before creating one, and drops free items destroyed in the meantime. A reused
// item is still inactive and keeps its old content, so the caller has to place, activate and fill
// it. itemFactory takes precedence over the template, and a lack of items is logged once per list.
GameObject* RecycleList::TakeItem() {
    while (!m_free.empty()) {
        GameObject* item = m_free.back();
        m_free.pop_back();
        if (Alive(item)) return item;
    }
    RectTransform* c = contentRect();
    if (!c) return nullptr;
    GameObject* item = nullptr;
    if (itemFactory)
        item = itemFactory(&c->gameObject()->transform());
    else if (LoadTemplate())
        item = m_template->Instantiate(*gameObject()->scene(), &c->gameObject()->transform(), nullptr);
    if (!item) {
        if (!m_reportedNoItems)
            Log::Error("RecycleList \"" + gameObject()->name +
                       "\": no item to show rows with (set itemTemplate or itemFactory)");
        m_reportedNoItems = true;
        return nullptr;
    }
    // A factory may have put its item elsewhere; placement assumes the content is the parent.
    if (item->transform().parent() != &c->gameObject()->transform())
        item->transform().SetParent(&c->gameObject()->transform(), false);
    item->GetOrAddComponent<RectTransform>();
    ++m_created;
    return item;
}

float RecycleList::ItemExtent(GameObject* sample) {
    if (itemSize > 0) return itemSize;
    const RectTransform* rt = sample ? sample->GetComponent<RectTransform>() : nullptr;
    if (!rt) return 0;
    const float s = direction == Direction::Vertical ? rt->sizeDelta().y : rt->sizeDelta().x;
    // The measured size is kept in itemSize, so later passes need no sample and do not notice if
    // an item's size changes.
    if (s > 0) itemSize = s;
    return s;
}

void RecycleList::PlaceItem(GameObject* item, int index, float extent) {
    RectTransform* rt = item->GetComponent<RectTransform>();
    const float start = paddingStart + index * (extent + spacing);
    Vector2 aMin = rt->anchorMin(), aMax = rt->anchorMax(), sd = rt->sizeDelta(), ap = rt->anchoredPosition();
    const Vector2 pivot = rt->pivot();
    if (direction == Direction::Vertical) {
        aMin.y = aMax.y = 1;
        sd.y = extent;
        ap.y = -start - extent * (1 - pivot.y);
    } else {
        aMin.x = aMax.x = 0;
        sd.x = extent;
        ap.x = start + extent * pivot.x;
    }
    if (aMin != rt->anchorMin() || aMax != rt->anchorMax()) rt->SetAnchors(aMin, aMax);
    if (sd != rt->sizeDelta()) rt->SetSizeDelta(sd);
    if (ap != rt->anchoredPosition()) rt->SetAnchoredPosition(ap);
}

// ------------------------------------------------------------ visible range

void RecycleList::SetLayout() {
    // A fill callback that changes the list (SetCount, RefreshVisible) is
    // served by one more pass once this one is done.
    if (m_inLayout) {
        // Running a nested pass here would change m_rows while LayoutOnce is still looping over
        // it.
        m_again = true;
        return;
    }
    m_inLayout = true;
    // Bounded, so a callback that refreshes on every fill cannot loop forever.
    m_again = true;
    for (int pass = 0; pass < 4 && m_again; ++pass) {
        m_again = false;
        LayoutOnce();
    }
    m_inLayout = false;
}

// One pass gives back surplus rows, finds the item size, sizes the content, works out which
// indexes the view touches, and then recycles, places and fills items to match. The content is
// sized before the range is computed, since the range is measured from the content's edges.
void RecycleList::LayoutOnce() {
    RectTransform* c = contentRect();
    ScrollRect* s = scroll();
    if (!c || !s) return;
    const bool vertical = direction == Direction::Vertical;

    // Rows that no longer exist give their items back.
    std::erase_if(m_rows, [this](const Row& r) {
        if (!Alive(r.item)) return true;
        if (r.index < m_count) return false;
        r.item->SetActive(false);
        m_free.push_back(r.item);
        return true;
    });

    float extent = itemSize;
    if (extent <= 0 && m_count > 0) {
        // A visible row serves as the sample if there is one. Otherwise an item is taken, measured
        // and put back in the free list, where the fill loop below finds it again.
        GameObject* sample = !m_rows.empty() ? m_rows.front().item : TakeItem();
        extent = ItemExtent(sample);
        if (sample && (m_rows.empty() || sample != m_rows.front().item)) {
            sample->SetActive(false);
            m_free.push_back(sample);
        }
    }
    const float step = extent + spacing;
    // There is one gap fewer than there are rows: 4 rows of 50 with spacing 5 and padding 10 at
    // both ends make 10 + 200 + 15 + 10 = 235.
    const float total = m_count > 0 ? paddingStart + m_count * extent + (m_count - 1) * spacing + paddingEnd
                                    : paddingStart + paddingEnd;
    const RectTransform::Axis axis =
        vertical ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal;
    if (std::fabs((vertical ? c->size().y : c->size().x) - total) > 0.001f)
        c->SetSizeWithCurrentAnchors(axis, total);

    // The view in the content's own space.
    int first = 0, last = -1;
    if (m_count > 0 && step > 0) {
        Vector3 corners[4];
        // Bringing the view's corners into the content's space accounts for the scroll position
        // and any scale between the two.
        s->viewRect()->GetWorldCorners(corners);
        const Transform& ct = c->gameObject()->transform();
        float lo = 1e30f, hi = -1e30f;
        for (const Vector3& w : corners) {
            const Vector3 p = ct.InverseTransformPoint(w);
            const float v = vertical ? p.y : p.x;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const UiRect r = c->rect();
        // Distance from the content's starting edge into the content.
        const float nearEdge = vertical ? r.yMax() - hi : lo - r.x;
        const float farEdge = vertical ? r.yMax() - lo : hi - r.x;
        // With padding 10, extent 50, spacing 5 and a view from 117 to 317, first is floor(107 /
        // 55) = 1 and last is floor(307 / 55) = 5. Row 1 ends at 115, before the view begins, so
        // first moves on to 2. Clamping covers views pulled past either end of the content.
        first = std::max(0, static_cast<int>(std::floor((nearEdge - paddingStart) / step)));
        last = std::min(m_count - 1, static_cast<int>(std::floor((farEdge - paddingStart) / step)));
        if (first <= last && paddingStart + first * step + extent <= nearEdge)
            ++first;  // only its spacing shows
        // A row that starts exactly at the far edge shows nothing: with the same sizes and a far
        // edge of 285, row 5 starts at 285 and is dropped.
        if (first <= last && paddingStart + last * step >= farEdge) --last;
    }

    // Has to run before new rows are taken, so that items leaving at one end can be reused at the
    // other.
    std::erase_if(m_rows, [&](const Row& r) {
        if (r.index >= first && r.index <= last) return false;
        r.item->SetActive(false);
        m_free.push_back(r.item);
        return true;
    });
    for (Row& r : m_rows) {
        PlaceItem(r.item, r.index, extent);
        // Plain scrolling does not refill rows that stay in view; they are only placed again.
        if (m_fillAll && onFillItem) onFillItem(r.item, r.index);
    }
    for (int i = first; i <= last; ++i) {
        const bool shown =
            std::any_of(m_rows.begin(), m_rows.end(), [i](const Row& r) { return r.index == i; });
        if (shown) continue;
        GameObject* item = TakeItem();
        // If one item cannot be had, the remaining rows would fail the same way.
        if (!item) break;
        PlaceItem(item, i, extent);
        item->SetActive(true);
        // The row is recorded before its callback runs, so VisibleItems called from there already
        // includes it.
        m_rows.push_back({i, item});
        if (onFillItem) onFillItem(item, i);
    }
    m_fillAll = false;
}

}  // namespace engine
