#pragma once
#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

/// Inner spacing of a layout group, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places the active children with a RectTransform in a grid of equal cells, filled row by row
/// (or column by column) from a start corner, the whole block aligned inside the padded rectangle.
/// The UI system applies it during layout, before the children are placed.
class GridLayoutGroup final : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// Places the children for this object's rectangle `rect` (its own frame).
    void ApplyLayout(const UiRect& rect);
    /// Columns and rows the last layout used.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    int columns_ = 0, rows_ = 0;
};

} // namespace portolan
