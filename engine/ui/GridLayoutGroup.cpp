/*
 * Sizes and places children in a grid of equal cells. The size queries turn the child count and
 * the constraint into a number of columns or rows, and that into a length. SetLayout makes the
 * choice again from the current rect, measures the block of used cells and writes both axes of
 * every child. In a flexible grid the row count depends on the current width, so the width must be
 * settled before the height is asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rounds up so that a partly filled line still counts: 7 children at 3 per line give 9 / 3 = 3
// lines.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}

}  // namespace

int GridLayoutGroup::ColumnsThatFit() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->size().x : 0;
    const float step = cellSize.x + spacing.x;
    // A zero step would divide by zero below; callers cap the huge result by the child count.
    if (step <= 0) return INT_MAX;
    // A row of n cells has only n - 1 gaps, so one spacing is added before dividing: width 320
    // without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3 columns. The 0.001
    // keeps an exact fit from losing a column to float rounding.
    return std::max(1,
                    static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / step)));
}

float GridLayoutGroup::MinSize(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        int columns = 1;
        if (constraint == Constraint::FixedColumnCount)
            columns = count;
        else if (constraint == Constraint::FixedRowCount)
            columns = CeilDiv(n, count);
        return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
    }
    return PreferredSize(1);
}

float GridLayoutGroup::PreferredSize(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        // With no fixed count the preferred shape is roughly square: 10 children ask for 4
        // columns.
        int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        if (constraint == Constraint::FixedColumnCount)
            columns = count;
        else if (constraint == Constraint::FixedRowCount)
            columns = CeilDiv(n, count);
        return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
    }
    // The flexible case caps the columns at n before CeilDiv, whose a + b - 1 would overflow on
    // INT_MAX.
    int rows;
    if (constraint == Constraint::FixedColumnCount)
        rows = CeilDiv(n, count);
    else if (constraint == Constraint::FixedRowCount)
        rows = count;
    else
        rows = CeilDiv(n, std::min(ColumnsThatFit(), std::max(1, n)));
    rows = std::max(rows, 1);
    return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = ColumnsThatFit();
        const float stepY = cellSize.y + spacing.y;
        cellsY = stepY <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (rt->size().y - padding.vertical() + spacing.y + 0.001f) / stepY)));
    }
    // The corner's value packs two flags: the remainder means right, the quotient means lower, so
    // LowerRight (3) gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        // The upper bound n is at least 1 here thanks to the early return. Capping at n makes the
        // block cover used cells only, which is what gets aligned.
        perMainAxis = std::clamp(cellsX, 1, n);
        actualX = perMainAxis;
        // With 4 fixed rows and 5 children, cellsX is 2, so only 3 rows are really used.
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
        // More children than cells in a flexible grid: rows keep growing downwards.
        if (constraint != Constraint::FixedRowCount) actualY = CeilDiv(n, perMainAxis);
    } else {
        perMainAxis = std::clamp(cellsY, 1, n);
        actualY = perMainAxis;
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
        if (constraint != Constraint::FixedColumnCount) actualX = CeilDiv(n, perMainAxis);
    }
    const float requiredX = actualX * cellSize.x + (actualX - 1) * spacing.x;
    const float requiredY = actualY * cellSize.y + (actualY - 1) * spacing.y;
    const float startX = StartOffset(0, requiredX);
    const float startY = StartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index inside the used block: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[i], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
