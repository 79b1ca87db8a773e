#pragma once
#include <memory>

#include "platform/math/vector.h"
#include "platform/ui/graphic.h"

namespace portolan {

class Texture;

/// A picture for UI: a texture, the part of it to show (normalised, origin bottom-left) and the
/// border in texture pixels (left, bottom, right, top) kept unstretched by sliced images.
struct Sprite {
    std::shared_ptr<Texture> texture;
    UiRect uv{0, 0, 1, 1};
    Vector4 border{0, 0, 0, 0};
    /// Texture pixels per canvas unit, for the borders of sliced images.
    float pixelsPerUnit = 1.0f;

    explicit operator bool() const { return texture != nullptr; }
    static Sprite Of(std::shared_ptr<Texture> texture, Vector4 border = {}) {
        Sprite s;
        s.texture = std::move(texture);
        s.border = border;
        return s;
    }
};

/// A rectangle drawn with a sprite, or in plain colour when it has none.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    Sprite sprite;
    Type type = Type::Simple;
    /// Sliced: draw the middle part (false leaves a frame).
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(UiMeshBuilder& mesh, const UiRect& rect, float pixelsPerUnit) override;

    /// Simple pictures at least this many texels a side that are mostly empty (a radar sweep, a ring)
    /// draw only the cells of a grid (up to kTrimMaxCells a side) that hold visible texels: the empty
    /// ones cost pixels and show nothing.
    static constexpr int kTrimMinTexels = 128;
    static constexpr int kTrimMaxCells = 32;

private:
    bool PopulateTrimmed(UiMeshBuilder& mesh, const UiRect& rect, const Color& c);
    void PopulateSliced(UiMeshBuilder& mesh, const UiRect& rect, const Color& c);
    void PopulateFilled(UiMeshBuilder& mesh, const UiRect& rect, const Color& c);
    void PopulateRadial(UiMeshBuilder& mesh, const UiRect& rect, const Color& c);

    float fillAmount_ = 1.0f;
};

} // namespace portolan
