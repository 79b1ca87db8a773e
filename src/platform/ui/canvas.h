#pragma once
#include <vector>

#include "platform/core/component.h"

namespace portolan {

/// Root of a UI tree drawn over the 3D view. Canvases draw in ascending `sortingOrder` (ties in
/// the order they were enabled); inside a canvas the hierarchy order decides, later siblings on top.
/// A Canvas below another Canvas is treated as an ordinary node of the outer tree.
class Canvas final : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Canvas units to pixels when there is no CanvasScaler on the object.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.0f; }

    /// The scale in force for a window of this size (the CanvasScaler's, when present).
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    /// True when no ancestor carries a Canvas.
    bool isRootCanvas() const;

    /// Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
};

} // namespace portolan
