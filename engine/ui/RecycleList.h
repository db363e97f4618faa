#pragma once
// RecycleList: a long list in a ScrollRect that keeps item objects only for
// the rows that can be seen. As the content scrolls, items leaving the view
// are deactivated and reused for the rows coming into view; onFillItem is
// called whenever an item is given a row (index from 0), so it can show that
// row's data.
//
// Items come from `itemFactory` when set, else from the template
// `itemTemplate`, or from the node at `itemNode` inside it ("Root/BG/.../row"),
// so a row authored inside a window template can serve as the pattern; an
// authored copy inside this list (`sceneItem`, a child path from this object)
// is hidden. Rows run from the top (Vertical) or the left (Horizontal),
// `itemSize` apart plus spacing (0: the size of the first item made); the
// content is sized to hold all rows. The list lives on the ScrollRect's object.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class Template;
class Transform;

class RecycleList : public Component, public LayoutController {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    Direction direction = Direction::Vertical;
    std::string itemTemplate;
    std::string itemNode;
    std::string sceneItem;
    float itemSize = 0;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;
    std::function<void(GameObject* item, int index)> onFillItem;
    std::function<GameObject*(Transform* parent)> itemFactory;

    RecycleList();
    ~RecycleList() override;
    void Awake() override;

    // Shows `count` rows; every visible row is filled again.
    void SetCount(int count);
    int count() const { return m_count; }
    // Fills every visible row again (the data changed).
    void RefreshVisible();
    // Updates the content size and the visible rows now.
    void SetLayout() override;

    // The rows that have an item now, in row order.
    std::vector<std::pair<int, GameObject*>> VisibleItems() const;
    // Item objects made so far (visible and waiting for reuse).
    int createdCount() const { return m_created; }

private:
    ScrollRect* scroll() const;
    RectTransform* contentRect() const;
    GameObject* TakeItem();
    bool Alive(const GameObject* go) const;
    float ItemExtent(GameObject* sample);
    void PlaceItem(GameObject* item, int index, float extent);
    bool LoadTemplate();
    void LayoutOnce();

    struct Row {
        int index;
        GameObject* item;
    };
    std::vector<Row> m_rows;
    std::vector<GameObject*> m_free;
    std::unique_ptr<Template> m_template;
    int m_count = 0;
    int m_created = 0;
    bool m_fillAll = false;
    bool m_templateTried = false;
    bool m_reportedNoItems = false;
    bool m_inLayout = false;
    bool m_again = false;
};

}  // namespace engine
