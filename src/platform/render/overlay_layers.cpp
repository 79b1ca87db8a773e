/*
 * Splits a 2D draw list into layers whose pictures are kept between frames and commands drawn
 * straight over them, and finds the parts of each layer that must be drawn again. Plan() measures
 * the commands, matches them with the last frame's, assigns layers and compares a hash per cell
 * with the stored one to fill the redraw list. NoteCoverage() then records how opaque the redrawn
 * cells came out, and Compose() comes last, ordering layer rectangles and straight commands into
 * steps.
 */
#include "platform/render/overlay_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/texture.h"

namespace portolan {
namespace {

constexpr int kSkipped = -2; // draws no pixel
// kClear means every pixel has alpha 0 and kSolid that every one has 255. kUnknown is composed
// with blending, like kPartial, because that is right for any alpha.
enum Coverage : uint8_t { kUnknown, kClear, kPartial, kSolid };

// The result depends on the order of the values mixed in. The shift brings high bits down, since
// the multiplication only carries upwards.
uint64_t Mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Clamps before the cast, as converting a float outside the range of int is undefined. With
// PixelCeil() it rounds outwards: 10.2 to 20.5 becomes 10 to 21.
int PixelFloor(float v) {
    return std::isfinite(v) ? int(std::floor(std::clamp(v, -1e6f, 1e6f))) : 0;
}

int PixelCeil(float v) {
    return std::isfinite(v) ? int(std::ceil(std::clamp(v, -1e6f, 1e6f))) : 0;
}

} // namespace

void OverlayLayers::Invalidate() {
    for (bool& v : valid_)
        v = false;
}

int64_t OverlayLayers::RedrawnPixels() const {
    int64_t n = 0;
    for (const Redraw& r : redraws_)
        n += int64_t(r.rect.width) * r.rect.height;
    return n;
}

void OverlayLayers::Plan(const DrawList2D& list, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        // Rounds up, so a strip narrower than a cell at the right or bottom edge still has cells.
        columns_ = (width + kCell - 1) / kCell;
        rows_ = (height + kCell - 1) / kCell;
        Invalidate();
    }
    // Must come before Measure(), which overwrites commands_; the last frame's states are what
    // Match() compares with.
    std::swap(previous_, commands_);
    Measure(list);
    Match();
    Assign();
    MarkCells(list);
}

// Gives each command a key that tells it apart from others (texture, flags, clip rectangle) and a
// hash that also covers the texture's version and the vertices. A text that changes keeps its key
// but not its hash. Commands stay kSkipped until a triangle of theirs reaches a visible pixel.
void OverlayLayers::Measure(const DrawList2D& list) {
    commands_.resize(list.commands.size());
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand2D& cmd = list.commands[i];
        CommandState& s = commands_[i];
        s.texture = cmd.texture;
        s.layer = kSkipped;
        s.bounds = {};
        uint64_t key = Mix(Mix(0, uint64_t(reinterpret_cast<uintptr_t>(cmd.texture.get()))),
                           uint64_t(cmd.alphaTexture) | uint64_t(cmd.clip) << 1);
        Bounds clip{0, 0, width_, height_};
        if (cmd.clip) {
            clip.x0 = std::max(clip.x0, cmd.clipRect[0]);
            clip.y0 = std::max(clip.y0, cmd.clipRect[1]);
            clip.x1 = std::min(clip.x1, cmd.clipRect[0] + std::max(0, cmd.clipRect[2]));
            clip.y1 = std::min(clip.y1, cmd.clipRect[1] + std::max(0, cmd.clipRect[3]));
            for (int v : cmd.clipRect)
                key = Mix(key, uint64_t(uint32_t(v)));
        }
        s.key = key;
        s.hash = Mix(key, cmd.texture ? cmd.texture->version() : 0);
        // The sum is taken in 64 bits so that it cannot wrap. MarkCells() reads the same index
        // range unchecked, relying on this test.
        if (cmd.indexCount == 0 || uint64_t(cmd.firstIndex) + cmd.indexCount > list.indices.size() || clip.Empty())
            continue;
        Bounds all{width_, height_, 0, 0};
        bool any = false;
        for (uint32_t t = cmd.firstIndex; t + 3 <= cmd.firstIndex + cmd.indexCount; t += 3) {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool inRange = true;
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t index = list.indices[t + k];
                if (index >= list.vertices.size()) {
                    inRange = false;
                    break;
                }
                const DrawVertex2D& v = list.vertices[index];
                uint64_t words[4];
                static_assert(sizeof words == sizeof v, "DrawVertex2D is four words");
                // Hashes the whole vertex, so any change in it counts, even on a triangle that the
                // clip rectangle hides.
                std::memcpy(words, &v, sizeof v);
                for (uint64_t w : words)
                    s.hash = Mix(s.hash, w);
                x0 = k ? std::min(x0, v.position.x) : v.position.x;
                x1 = k ? std::max(x1, v.position.x) : v.position.x;
                y0 = k ? std::min(y0, v.position.y) : v.position.y;
                y1 = k ? std::max(y1, v.position.y) : v.position.y;
            }
            if (!inRange) continue;
            const Bounds b{std::max(clip.x0, PixelFloor(x0)), std::max(clip.y0, PixelFloor(y0)),
                           std::min(clip.x1, PixelCeil(x1)), std::min(clip.y1, PixelCeil(y1))};
            if (b.Empty()) continue;
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
            any = true;
        }
        if (!any) continue;
        s.bounds = all;
        s.layer = 0;
    }
}

// Pairs commands by key and by their place among equal keys, so the second of three matches the
// second of last frame. Commands with other keys may come and go between them without upsetting
// this.
void OverlayLayers::Match() {
    for (size_t i = 0; i < commands_.size(); ++i) {
        CommandState& s = commands_[i];
        // The same command last frame: the one with the same key that came as often before it.
        int occurrence = 0;
        for (size_t j = 0; j < i; ++j)
            occurrence += commands_[j].key == s.key;
        const CommandState* before = nullptr;
        // The count goes down only on an equal key, because && stops before it otherwise.
        for (const CommandState& p : previous_)
            if (p.key == s.key && occurrence-- == 0) {
                before = &p;
                break;
            }
        if (!before) {
            s.streak = 1;
            s.quiet = 0;
            s.straight = false;
        } else if (before->hash != s.hash) {
            // A change in two frames running makes a command straight, as keeping its picture
            // would mean redrawing it each time. A new command starts at 1 and stays in a layer
            // for its first frame.
            s.streak = before->streak + 1;
            s.quiet = 0;
            s.straight = before->straight || s.streak >= 2;
        } else {
            s.streak = 0;
            s.quiet = before->quiet + 1;
            // A straight command must hold still for kSettleFrames frames before it returns to a
            // layer, so one that pauses briefly does not switch back and forth.
            s.straight = before->straight && s.quiet < kSettleFrames;
        }
    }
}

void OverlayLayers::Assign() {
    // A command goes no earlier than anything it covers: a kept command into the layer after a
    // straight one beneath it, a straight one after the layers beneath it. Commands that do not
    // overlap are free to move past each other.
    layersUsed_ = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        CommandState& s = commands_[i];
        if (s.layer == kSkipped) continue;
        int layer = 0, group = 0;
        for (size_t j = 0; j < i; ++j) {
            const CommandState& o = commands_[j];
            if (o.layer == kSkipped || !o.bounds.Overlaps(s.bounds)) continue;
            // Compose() draws layer n and then the straight commands of group n. With A kept in
            // layer 0, a straight B over it gets group 0, and a kept C over B gets layer 1.
            layer = std::max(layer, o.layer >= 0 ? o.layer : o.group + 1);
            group = std::max(group, o.layer >= 0 ? o.layer : o.group);
        }
        // Once the layers run out, a quiet command is drawn straight as well, in the group of the
        // topmost thing it covers.
        if (!s.straight && layer < kMaxLayers) {
            s.layer = layer;
            layersUsed_ = std::max(layersUsed_, layer + 1);
        } else {
            s.layer = -1;
            s.group = group;
        }
    }

    redraws_.clear();
    redrawCommands_.clear();
    steps_.clear();
    compositeRects_.clear();
}

// Expects a box that is not empty and lies inside the overlay; the result excludes its end cells.
// Pixel y grows upwards and rows downwards, so the box's top edge gives the first row.
OverlayLayers::Bounds OverlayLayers::CellsOf(const Bounds& b) const {
    // Rows count from the top, where the software renderer's tiles start.
    return {b.x0 / kCell, (height_ - b.y1) / kCell, (b.x1 - 1) / kCell + 1, (height_ - 1 - b.y0) / kCell + 1};
}

OverlayLayers::Rect OverlayLayers::CellRect(int cx0, int cy0, int cx1, int cy1) const {
    const int x0 = cx0 * kCell, x1 = std::min(width_, cx1 * kCell);
    const int y1 = height_ - cy0 * kCell, y0 = std::max(0, height_ - cy1 * kCell);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Finds runs of set cells in each row and extends a box from the row above when both ends agree.
// Each set cell ends up in exactly one box, so nothing is blended twice. Results are added after
// what out already holds.
void OverlayLayers::CollectRects(const std::vector<uint8_t>& cells, std::vector<Rect>& out) {
    boxes_.clear();
    size_t open = 0; // boxes_[open ...] may still grow downwards
    for (int cy = 0; cy < rows_; ++cy) {
        const size_t rowStart = boxes_.size();
        for (int cx = 0; cx < columns_;) {
            if (!cells[size_t(cy) * size_t(columns_) + size_t(cx)]) {
                ++cx;
                continue;
            }
            int end = cx;
            while (end < columns_ && cells[size_t(cy) * size_t(columns_) + size_t(end)])
                ++end;
            bool grown = false;
            // Finished boxes can still lie in this range; the cy1 test passes over them.
            for (size_t b = open; b < rowStart && !grown; ++b)
                if (boxes_[b].cy1 == cy && boxes_[b].cx0 == cx && boxes_[b].cx1 == end) {
                    boxes_[b].cy1 = cy + 1;
                    grown = true;
                }
            if (!grown) boxes_.push_back({cx, cy, end, cy + 1});
            cx = end;
        }
        // Boxes that did not reach this row are finished.
        while (open < boxes_.size() && boxes_[open].cy1 < cy + 1 && open < rowStart)
            ++open;
    }
    for (const CellBox& b : boxes_)
        out.push_back(CellRect(b.cx0, b.cy0, b.cx1, b.cy1));
}

void OverlayLayers::MarkCells(const DrawList2D& list) {
    const size_t cellCount = size_t(columns_) * size_t(rows_);
    for (int layer = 0; layer < layersUsed_; ++layer) {
        fresh_[layer].assign(cellCount, 0);
        occupied_[layer].assign(cellCount, 0);
    }
    for (size_t i = 0; i < commands_.size(); ++i) {
        const CommandState& s = commands_[i];
        if (s.layer < 0) continue;
        const Bounds c = CellsOf(s.bounds);
        std::vector<uint64_t>& fresh = fresh_[s.layer];
        for (int cy = c.y0; cy < c.y1; ++cy)
            for (int cx = c.x0; cx < c.x1; ++cx) {
                uint64_t& h = fresh[size_t(cy) * size_t(columns_) + size_t(cx)];
                // Mixes in every command whose box touches the cell, in drawing order, so a
                // command that changes, leaves or swaps places alters the hash. A cell without
                // commands stays 0.
                h = Mix(h, s.hash);
            }
        // Occupied: the cells its triangles touch (the command's box may hold much empty space).
        const DrawCommand2D& cmd = list.commands[i];
        std::vector<uint8_t>& occupied = occupied_[s.layer];
        for (uint32_t t = cmd.firstIndex; t + 3 <= cmd.firstIndex + cmd.indexCount; t += 3) {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool inRange = true;
            for (uint32_t k = 0; k < 3 && inRange; ++k) {
                const uint32_t index = list.indices[t + k];
                inRange = index < list.vertices.size();
                if (!inRange) break;
                const Vector2& p = list.vertices[index].position;
                x0 = k ? std::min(x0, p.x) : p.x;
                x1 = k ? std::max(x1, p.x) : p.x;
                y0 = k ? std::min(y0, p.y) : p.y;
                y1 = k ? std::max(y1, p.y) : p.y;
            }
            if (!inRange) continue;
            const Bounds b{std::max(s.bounds.x0, PixelFloor(x0)), std::max(s.bounds.y0, PixelFloor(y0)),
                           std::min(s.bounds.x1, PixelCeil(x1)), std::min(s.bounds.y1, PixelCeil(y1))};
            if (b.Empty()) continue;
            const Bounds tc = CellsOf(b);
            for (int cy = tc.y0; cy < tc.y1; ++cy)
                std::fill_n(occupied.begin() + std::ptrdiff_t(size_t(cy) * size_t(columns_) + size_t(tc.x0)),
                            tc.x1 - tc.x0, uint8_t(1));
        }
    }

    groups_ = 0;
    for (const CommandState& s : commands_)
        if (s.layer == -1) groups_ = std::max(groups_, s.group + 1);

    // Layers beyond layersUsed_ are not visited. They keep their signatures and are compared with
    // them when they are next used.
    for (int layer = 0; layer < layersUsed_; ++layer) {
        std::vector<uint64_t>& signatures = signatures_[layer];
        const std::vector<uint64_t>& fresh = fresh_[layer];
        if (!valid_[layer] || signatures.size() != cellCount) {
            // A layer whose picture is unknown: every cell is drawn, the empty ones cleared.
            signatures.assign(cellCount, ~0ull);
            coverage_[layer].assign(cellCount, kUnknown);
            valid_[layer] = true;
        }
        dirty_.assign(cellCount, 0);
        bool any = false;
        for (size_t c = 0; c < cellCount; ++c)
            if (signatures[c] != fresh[c]) {
                dirty_[c] = 1;
                coverage_[layer][c] = kUnknown;
                any = true;
            }
        // From here the cells count as drawn, so the renderer has to carry out every entry of
        // redraws_; a skipped one would not come up again until its hash changes.
        signatures = fresh;
        if (!any) continue;
        const size_t start = compositeRects_.size();
        CollectRects(dirty_, compositeRects_); // borrowed for a moment
        for (size_t r = start; r < compositeRects_.size(); ++r) {
            Redraw redraw;
            redraw.layer = layer;
            redraw.rect = compositeRects_[r];
            redraw.first = uint32_t(redrawCommands_.size());
            const Bounds rb{redraw.rect.x, redraw.rect.y, redraw.rect.x + redraw.rect.width,
                            redraw.rect.y + redraw.rect.height};
            // Goes through the commands in list order, so overlapping ones are redrawn in the
            // right order. A rectangle whose commands have all gone gets a count of 0.
            for (size_t i = 0; i < commands_.size(); ++i)
                if (commands_[i].layer == layer && commands_[i].bounds.Overlaps(rb))
                    redrawCommands_.push_back(uint32_t(i));
            redraw.count = uint32_t(redrawCommands_.size()) - redraw.first;
            redraws_.push_back(redraw);
        }
        compositeRects_.resize(start);
    }
}

// Reads alpha from the fourth byte of each pixel, with the first row of rgba at rect.y and
// rowBytes between rows. Plan() must have sized the layer's coverage before, or the call does
// nothing.
void OverlayLayers::NoteCoverage(int layer, const Rect& rect, const uint8_t* rgba, size_t rowBytes) {
    if (layer < 0 || layer >= kMaxLayers || coverage_[layer].size() != size_t(columns_) * size_t(rows_)) return;
    const Bounds cells = CellsOf({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
    for (int cy = cells.y0; cy < cells.y1; ++cy)
        for (int cx = cells.x0; cx < cells.x1; ++cx) {
            const Rect c = CellRect(cx, cy, cx + 1, cy + 1);
            const int x0 = std::max(c.x, rect.x), x1 = std::min(c.x + c.width, rect.x + rect.width);
            const int y0 = std::max(c.y, rect.y), y1 = std::min(c.y + c.height, rect.y + rect.height);
            bool clear = true, solid = true;
            for (int y = y0; y < y1; ++y) {
                const uint8_t* row = rgba + size_t(y - rect.y) * rowBytes;
                for (int x = x0; x < x1; ++x) {
                    const uint8_t a = row[size_t(x - rect.x) * 4 + 3];
                    clear = clear && a == 0;
                    solid = solid && a == 255;
                }
            }
            // A cell only partly read stays as it was known (it is read whole when it is redrawn).
            if (x0 != c.x || x1 != c.x + c.width || y0 != c.y || y1 != c.y + c.height) continue;
            coverage_[layer][size_t(cy) * size_t(columns_) + size_t(cx)] = clear ? kClear : solid ? kSolid : kPartial;
        }
}

void OverlayLayers::Compose() {
    steps_.clear();
    compositeRects_.clear();
    const size_t cellCount = size_t(columns_) * size_t(rows_);
    // Groups can outnumber layers: when all commands are straight there is no layer, yet group 0
    // needs a pass.
    const int passes = std::max(layersUsed_, groups_);
    for (int g = 0; g < passes; ++g) {
        if (g < layersUsed_) {
            solid_.assign(cellCount, 0);
            blended_.assign(cellCount, 0);
            const std::vector<uint8_t>& coverage = coverage_[g];
            for (size_t c = 0; c < cellCount; ++c) {
                // Cells without triangles, and those known to be clear, go into neither list and
                // cost nothing to compose.
                if (!occupied_[g][c]) continue;
                const uint8_t k = c < coverage.size() ? coverage[c] : uint8_t(kUnknown);
                solid_[c] = k == kSolid;
                blended_[c] = k == kUnknown || k == kPartial;
            }
            for (bool opaque : {true, false}) {
                Step step;
                step.layer = g;
                step.opaque = opaque;
                step.first = uint32_t(compositeRects_.size());
                CollectRects(opaque ? solid_ : blended_, compositeRects_);
                step.count = uint32_t(compositeRects_.size()) - step.first;
                if (step.count) steps_.push_back(step);
            }
        }
        // Straight commands follow their layer in list order. In these steps first is a command's
        // index, while in layer steps it points into compositeRects_.
        for (size_t i = 0; i < commands_.size(); ++i)
            if (commands_[i].layer == -1 && commands_[i].group == g) steps_.push_back(Step{-1, uint32_t(i), 1, false});
    }
}

} // namespace portolan
