#pragma once
#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/graphic.h"

namespace portolan {

/// A line through points in its own frame (canvas units from its pivot), drawn as a band of
/// `width`; dashed when `dash` is above 0 (dash and gap of that length).
class MapRouteLine : public Graphic {
public:
    std::vector<Vector2> points;
    float width = 6;
    float dash = 0;

    void SetPositions(std::vector<Vector2> positions) { points = std::move(positions); }
    int positionCount() const { return int(points.size()); }
    /// Length of the line through all its points.
    float Length() const;

    void Populate(UiMeshBuilder& mesh, const UiRect& rect, float pixelsPerUnit) override;
    bool IsRaycastHit(Vector2, const UiRect&) const override { return false; }

private:
    void Band(UiMeshBuilder& mesh, Vector2 a, Vector2 b, const Color& c);
};

} // namespace portolan
