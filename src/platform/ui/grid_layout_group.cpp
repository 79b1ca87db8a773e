/*
 * Counts the children that take part, derives columns and rows from the constraint or the free
 * space, then aligns the block and writes anchors, size and position to each child. The counting
 * and placing loops must apply the same filter, because the cell indexes of the second rely on the
 * count from the first.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_lookup.h"

namespace portolan {

void GridLayoutGroup::ApplyLayout(const UiRect& rect) {
    // Only active children with a rectangle take part, in sibling order.
    int count = 0;
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf() && FindExact<RectTransform>(child->gameObject())) ++count;

    float innerW = rect.width - padding.left - padding.right;
    float innerH = rect.height - padding.top - padding.bottom;
    auto fitting = [](float inner, float cell, float gap) {
        // n cells have only n - 1 gaps, so one gap is added to the space: 320 with cells of 100
        // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from losing a cell to
        // rounding.
        return cell + gap > 0 ? std::max(1, int(std::floor((inner + gap + 0.001f) / (cell + gap)))) : 1;
    };
    int cols, rows;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        // Rounds up, so a part-filled last row counts: 7 items in 3 columns need 3 rows.
        rows = std::max(1, (count + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = std::max(1, (count + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        cols = fitting(innerW, cellSize.x, spacing.x);
        rows = std::max(1, (count + cols - 1) / cols);
    } else {
        rows = fitting(innerH, cellSize.y, spacing.y);
        cols = std::max(1, (count + rows - 1) / rows);
    }
    // A block with fewer items than one full line is only as wide (or tall) as its items.
    if (count > 0) {
        if (startAxis == Axis::Horizontal) {
            // Two items where five columns would fit become a 2 x 1 block, so childAlignment
            // positions the items and not empty cells.
            cols = std::min(cols, count);
            rows = (count + cols - 1) / cols;
        } else {
            rows = std::min(rows, count);
            cols = (count + rows - 1) / rows;
        }
    }
    columns_ = cols;
    rows_ = rows;

    float blockW = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
    float blockH = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    Vector2 frac = AnchorFraction(childAlignment);
    // Block origin measured from the rectangle's top-left corner, x right and y down.
    float startX = padding.left + (innerW - blockW) * frac.x;
    float startY = padding.top + (innerH - blockH) * (1 - frac.y);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    int index = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rt = FindExact<RectTransform>(child->gameObject());
        if (!rt) continue;
        // With 3 columns filled row by row, index 3 lands in column 0 of row 1; with 3 rows filled
        // column by column, it lands in column 1 of row 0.
        int col = startAxis == Axis::Horizontal ? index % cols : index / rows;
        int row = startAxis == Axis::Horizontal ? index / cols : index % rows;
        ++index;
        // Mirroring the finished cell index leaves the fill order intact and makes a part-filled
        // line start from the chosen corner.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        float left = startX + float(col) * (cellSize.x + spacing.x);
        float down = startY + float(row) * (cellSize.y + spacing.y);
        // Children hang from the parent's top-left corner with the cell's size.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(cellSize);
        Vector2 p = rt->pivot();
        // Anchored y points up, hence the minus, and the pivot is measured from the cell's bottom.
        // A 100 x 100 cell at left 110, down 0 with a centred pivot goes to (160, -50).
        rt->SetAnchoredPosition({left + cellSize.x * p.x, -(down + cellSize.y * (1 - p.y))});
    }
}

} // namespace portolan
