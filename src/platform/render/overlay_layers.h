#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/draw_list_2d.h"

namespace portolan {

/// Plans how a frame's user interface reaches the screen through a few screen-sized layers that
/// keep what was drawn into them. A layer is drawn again only in the cells whose commands changed;
/// each frame its occupied cells are put on the screen. Commands that change frame after frame
/// (a turning radar sweep, a pulsing button) are drawn straight, between the layers, and whatever
/// covers them goes into a later layer, so the picture is the one the commands draw in their order.
/// The plan holds no GL: the GL backend carries it out.
class OverlayLayers {
public:
    static constexpr int kCell = 16;     // pixels; cell rows start at the top of the window
    static constexpr int kMaxLayers = 4; // layers beyond are drawn straight
    /// Frames a command that changed frame after frame must stay unchanged to be kept in a layer again.
    static constexpr int kSettleFrames = 30;

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0; // pixels, origin bottom-left
        bool operator==(const Rect&) const = default;
    };
    /// Clear `rect` of `layer`, then draw the commands redrawCommands()[first ... first + count) into it.
    struct Redraw {
        int layer = 0;
        Rect rect;
        uint32_t first = 0, count = 0;
    };
    /// Putting the frame together: a layer's rectangles compositeRects()[first ... first + count),
    /// blended or (opaque) copied, or (layer < 0) the list's command `first` drawn straight.
    struct Step {
        int layer = -1;
        uint32_t first = 0, count = 0;
        bool opaque = false;
    };

    /// Plans the frame for this list on a window of this size: what to draw again. A new size
    /// forgets every layer.
    void Plan(const DrawList2D& list, int width, int height);
    /// What a redrawn rectangle of a layer holds now (RGBA rows, bottom first, as GL reads them):
    /// cells wholly clear are then not put back, wholly opaque ones are put back without blending.
    void NoteCoverage(int layer, const Rect& rect, const uint8_t* rgba, size_t rowBytes);
    /// After the redraws: the steps that put the frame together.
    void Compose();
    /// Forgets what the layers hold (their pictures were lost); the next plan redraws them all.
    void Invalidate();

    const std::vector<Redraw>& redraws() const { return redraws_; }
    const std::vector<uint32_t>& redrawCommands() const { return redrawCommands_; }
    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<Rect>& compositeRects() const { return compositeRects_; }
    /// Layers this frame's plan uses (0 ... kMaxLayers).
    int layersUsed() const { return layersUsed_; }
    /// The layer a command of the last planned list is kept in; -1: drawn straight, -2: draws nothing.
    int LayerOf(size_t command) const { return command < commands_.size() ? commands_[command].layer : -2; }
    /// Pixels the last plan draws again into layers.
    int64_t RedrawnPixels() const;

private:
    struct Bounds {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool Overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    struct CommandState {
        uint64_t key = 0;  // what identifies a command from frame to frame: texture, kind, clip
        uint64_t hash = 0; // everything it draws
        Bounds bounds;     // pixels it may touch
        int layer = 0;     // -1: drawn straight
        int group = 0;     // drawn straight: after this layer
        int streak = 0;    // frames in a row it changed
        int quiet = 0;     // frames in a row it stayed the same
        bool straight = false;
        std::shared_ptr<Texture> texture; // held, so that no new texture takes its address while cached
    };

    void Measure(const DrawList2D& list);
    void Match();
    void Assign();
    void MarkCells(const DrawList2D& list);
    /// Merges the marked cells into rectangles: runs along each row, stacked while they match.
    void CollectRects(const std::vector<uint8_t>& cells, std::vector<Rect>& out);
    Bounds CellsOf(const Bounds& b) const; // cell range covering pixel bounds
    Rect CellRect(int cx0, int cy0, int cx1, int cy1) const;

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<CommandState> commands_, previous_;
    std::vector<uint64_t> signatures_[kMaxLayers], fresh_[kMaxLayers];
    std::vector<uint8_t> occupied_[kMaxLayers], dirty_;
    // Per cell of each layer: unknown, clear, partly covered or opaque, as last read back.
    std::vector<uint8_t> coverage_[kMaxLayers], solid_, blended_;
    int groups_ = 0;
    bool valid_[kMaxLayers] = {};
    std::vector<Redraw> redraws_;
    std::vector<uint32_t> redrawCommands_;
    std::vector<Step> steps_;
    std::vector<Rect> compositeRects_;
    struct CellBox {
        int cx0, cy0, cx1, cy1; // cells [cx0, cx1) x rows [cy0, cy1)
    };
    std::vector<CellBox> boxes_;
    int layersUsed_ = 0;
};

} // namespace portolan
