#pragma once
// GridLayoutGroup: children in cells of cellSize, filled row by row
// (startAxis Horizontal) or column by column from startCorner. The number of
// columns is fixed, derived from a fixed number of rows, or (Flexible) as
// many as fit the width. childAlignment places the block of used cells.
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float MinSize(int axis) override;
    float PreferredSize(int axis) override;

private:
    int ColumnsThatFit() const;
};

}  // namespace engine
