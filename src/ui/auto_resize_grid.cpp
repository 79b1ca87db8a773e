#include "ui/auto_resize_grid.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

Vector2 AutoResizeGrid::CellSizeFor(float width, float height, int rows, int cols, Vector2 spacing) {
    // A zero count would divide by zero; the editor value is a mistake, one cell is the safe reading.
    int c = cols < 1 ? 1 : cols;
    int r = rows < 1 ? 1 : rows;
    return {(width - float(c) * spacing.x) / float(c), (height - float(r) * spacing.y) / float(r)};
}

void AutoResizeGrid::Start() {
    auto* grid = gameObject().GetComponent<GridLayoutGroup>();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!grid || !rect) {
        Log::Warning("AutoResizeGrid: \"" + gameObject().name() + "\" needs a grid layout and a rectangle.");
        return;
    }
    if (row < 1 || col < 1)
        Log::Warning("AutoResizeGrid: \"" + gameObject().name() + "\" has a row or column count below 1.");
    UiRect r = rect->rect();
    grid->cellSize = CellSizeFor(r.width, r.height, row, col, grid->spacing);
}

} // namespace portolan
