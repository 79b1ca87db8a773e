#pragma once
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace portolan {

/// Sizes the cells of the grid layout on its object so that `row` rows and `col` columns fill
/// the object's rectangle, spacing included.
class AutoResizeGrid : public Component {
public:
    int row = 1;
    int col = 1;

    void Start() override;
    /// Cell size for a rectangle of `width` x `height` and the layout's spacing; a count below 1
    /// counts as 1.
    static Vector2 CellSizeFor(float width, float height, int rows, int cols, Vector2 spacing);
};

} // namespace portolan
