/*
 * Converts between RGB and HSV, and runs a picker that keeps its state as hsv_ with the matching
 * RGB and alpha in color_. Build makes the child pictures once. A press then fixes which area the
 * drag controls, and PickAt turns each pointer position into new components, refreshes the display
 * and raises onColorChanged. SetColor writes the same state without raising the event, and the
 * pictures follow when RefreshDisplay runs.
 */
#include "platform/ui/color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

// The largest channel picks the third of the colour wheel and the other two give the offset inside
// it. For (0, 0.5, 1) blue is largest, so h = 4 - 0.5 = 3.5 sixths, about 0.583. Greys return
// early with hue 0, which also avoids dividing by a zero range.
Hsv RgbToHsv(const Color& c) {
    const float r = Mathf::Clamp01(c.r), g = Mathf::Clamp01(c.g), b = Mathf::Clamp01(c.b);
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), range = hi - lo;
    Hsv out;
    out.v = hi;
    out.s = hi > 0 ? range / hi : 0;
    if (range <= 0) return out;
    float h;
    if (hi == r)
        h = (g - b) / range;
    else if (hi == g)
        h = 2 + (b - r) / range;
    else
        h = 4 + (r - g) / range;
    h /= 6;
    // Only the red branch can go below zero, when blue exceeds green: (1, 0, 0.5) gives -0.5 / 6,
    // about -0.083, which wraps to 0.917.
    out.h = h < 0 ? h + 1 : h;
    return out;
}

Color HsvToRgb(const Hsv& hsv, float alpha) {
    // Hue is cyclic, so it wraps where saturation and value clamp; a hue of 1 becomes 0 and stays
    // red.
    const float h = hsv.h - std::floor(hsv.h), s = Mathf::Clamp01(hsv.s), v = Mathf::Clamp01(hsv.v);
    const float sector = h * 6;
    // A tiny negative hue can round to exactly 1 in the wrap above, making sector 6; the min keeps
    // it in the last case, where f = 1 still yields red.
    const int i = std::min(5, int(sector));
    const float f = sector - float(i);
    // Within a sector one channel stays at v and one at p, while the third either falls (q) or
    // rises (t) with f.
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, alpha};
    case 1:
        return {q, v, p, alpha};
    case 2:
        return {p, v, t, alpha};
    case 3:
        return {p, q, v, alpha};
    case 4:
        return {t, p, v, alpha};
    default:
        return {v, p, q, alpha};
    }
}

namespace {

constexpr int kHueTexels = 128;

// Pickers share one texture. The static weak pointer does not keep it alive, so it goes with its
// last owner and is rebuilt on the next request.
std::shared_ptr<Texture> HueTexture() {
    static std::weak_ptr<Texture> shared;
    if (auto texture = shared.lock()) return texture;
    auto texture = std::make_shared<Texture>(1, kHueTexels);
    for (int y = 0; y < kHueTexels; ++y)
        texture->SetPixel(0, y, HsvToRgb({float(y) / float(kHueTexels - 1), 1, 1}));
    texture->Apply();
    texture->wrap = Texture::Wrap::Clamp;
    texture->mipmaps = false;
    texture->SetName("ColorPickerHue");
    shared = texture;
    return texture;
}

/// A ring-shaped marker: a dark frame around a light middle, readable on any colour.
RectTransform* MakeMarker(GameObject& parent, const char* name, Vector2 size) {
    GameObject* frame = CreateUiObject(name, parent);
    RectTransform& rect = RectTransform::Of(*frame);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta(size);
    auto* dark = frame->AddComponent<Image>();
    dark->color = Color(0.1f, 0.1f, 0.1f, 1);
    dark->raycastTarget = false;
    GameObject* middle = CreateUiObject("Inner", *frame);
    RectTransform::Of(*middle).SetStretch(3, 3, 3, 3);
    auto* light = middle->AddComponent<Image>();
    light->color = Color(1, 1, 1, 0.85f);
    light->raycastTarget = false;
    return &rect;
}

} // namespace

void ColorPicker::Awake() {
    Selectable::Awake();
    transition = Transition::None;
    Build();
}

void ColorPicker::Build() {
    // square_ doubles as the "already built" mark, so waking again does not add a second set of
    // children.
    if (square_) return;
    GameObject& self = gameObject();
    // The whole picker takes the pointer; its pieces are only pictures.
    if (!self.GetComponent<Image>()) self.AddComponent<Image>()->color = Color(0, 0, 0, 0.25f);

    GameObject* squareGo = CreateUiObject("SaturationValue", self);
    square_ = &RectTransform::Of(*squareGo);
    square_->SetAnchors({0.03f, 0.04f}, {0.80f, 0.96f});
    square_->SetSizeDelta({0, 0});
    squareTexture_ = std::make_shared<Texture>(kSquareTexels, kSquareTexels);
    squareTexture_->wrap = Texture::Wrap::Clamp;
    squareTexture_->mipmaps = false;
    squareTexture_->SetName("ColorPickerSquare");
    auto* squareImage = squareGo->AddComponent<Image>();
    squareImage->sprite = Sprite::Of(squareTexture_);
    squareImage->raycastTarget = false;

    GameObject* hueGo = CreateUiObject("Hue", self);
    hueBar_ = &RectTransform::Of(*hueGo);
    hueBar_->SetAnchors({0.85f, 0.04f}, {0.97f, 0.96f});
    hueBar_->SetSizeDelta({0, 0});
    auto* hueImage = hueGo->AddComponent<Image>();
    hueImage->sprite = Sprite::Of(HueTexture());
    hueImage->raycastTarget = false;

    // Each marker is a child of the area it marks, so RefreshDisplay can use saturation, value and
    // hue directly as anchor fractions.
    squareMarker_ = MakeMarker(*squareGo, "SaturationValueMarker", {18, 18});
    hueMarker_ = MakeMarker(*hueGo, "HueMarker", {0, 10});
    // The anchors overhang the bar by 15% of its width on each side, which is why the marker's own
    // width is 0.
    hueMarker_->SetAnchors({-0.15f, 0}, {1.15f, 0});
    RefreshDisplay();
}

void ColorPicker::SetColor(const Color& c) {
    Hsv next = RgbToHsv(c);
    // Greys and black have no hue of their own: keep the one shown.
    if (next.s <= 0 || next.v <= 0) next.h = hsv_.h;
    hsv_ = next;
    // The clamped input is stored as given instead of being converted back from HSV, so color()
    // returns it without rounding drift. Its alpha carries over into later picks.
    color_ = Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a));
}

void ColorPicker::SetListener(std::function<void(Color)> listener) {
    onColorChanged.Clear();
    if (listener) onColorChanged.Subscribe(std::move(listener));
}

void ColorPicker::PaintSquare() {
    // paintedHue_ starts at -1, which no hue from RgbToHsv or PickAt can equal, so the first call
    // paints. Moving only saturation or value leaves the texels alone.
    if (!squareTexture_ || paintedHue_ == hsv_.h) return;
    paintedHue_ = hsv_.h;
    std::vector<uint8_t>& px = squareTexture_->MutablePixels();
    // Dividing by the last index rather than the texel count lets the final column and row reach
    // exactly 1, so the fully saturated, brightest colour is present.
    const float last = float(kSquareTexels - 1);
    for (int y = 0; y < kSquareTexels; ++y)
        for (int x = 0; x < kSquareTexels; ++x) {
            const Color c = HsvToRgb({hsv_.h, float(x) / last, float(y) / last});
            uint8_t* p = &px[size_t(y * kSquareTexels + x) * 4];
            p[0] = uint8_t(std::lround(c.r * 255));
            p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.b * 255));
            p[3] = 255;
        }
    squareTexture_->Apply();
}

void ColorPicker::RefreshDisplay() {
    PaintSquare();
    if (squareMarker_) {
        squareMarker_->SetAnchors({hsv_.s, hsv_.v}, {hsv_.s, hsv_.v});
        squareMarker_->SetAnchoredPosition({0, 0});
    }
    if (hueMarker_) {
        hueMarker_->SetAnchors({-0.15f, hsv_.h}, {1.15f, hsv_.h});
        hueMarker_->SetAnchoredPosition({0, 0});
    }
}

void ColorPicker::PickAt(Vector2 screen) {
    RectTransform* area = dragging_ == Area::Square ? square_.Get() : hueBar_.Get();
    if (!area || !area->laidOut()) return;
    const UiRect& r = area->layoutRect();
    const Vector2 local = area->ScreenToLocal(screen);
    // Clamping lets a drag that leaves the area keep following along its edge; an area without
    // size yields 0 instead of a division by zero.
    const float nx = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0;
    const float ny = r.height > 0 ? Mathf::Clamp01((local.y - r.y) / r.height) : 0;
    Hsv next = hsv_;
    if (dragging_ == Area::Square) {
        next.s = nx;
        next.v = ny;
    } else {
        next.h = ny;
    }
    // Listeners hear only real changes, so a pointer moving outside a clamped edge raises nothing.
    if (next.h == hsv_.h && next.s == hsv_.s && next.v == hsv_.v) return;
    hsv_ = next;
    // The picker has no control for alpha, so the current one is passed through.
    color_ = HsvToRgb(hsv_, color_.a);
    RefreshDisplay();
    onColorChanged.Raise(color_);
}

void ColorPicker::OnPointerDown(const PointerEvent& e) {
    if (pressedBy_ != kNoPointer) return; // a second finger does not take over
    Selectable::OnPointerDown(e);
    // pressedBy_ is checked again after the base call: the pick goes ahead only if this pointer
    // now holds the press.
    if (!IsInteractable() || pressedBy_ != e.pointerId) return;
    // The press decides what the drag moves: the square or the bar, split half way between them.
    dragging_ = Area::None;
    if (square_ && square_->laidOut() && hueBar_ && hueBar_->laidOut()) {
        // With the anchors from Build, a picker 300 pixels wide has its square end at 240 and its
        // bar start at 255, so the split lies at 247.5.
        const float split = (square_->screenRect().xMax() + hueBar_->screenRect().x) * 0.5f;
        dragging_ = e.position.x >= split ? Area::Hue : Area::Square;
    }
    PickAt(e.position);
}

void ColorPicker::OnDrag(const PointerEvent& e) {
    // The area chosen at the press stays in force, so sliding from the square across the bar does
    // not start changing the hue.
    if (IsInteractable() && pressedBy_ == e.pointerId && dragging_ != Area::None) PickAt(e.position);
}

void ColorPicker::OnPointerUp(const PointerEvent& e) {
    // Releasing an ignored second finger must not end the drag of the first.
    if (pressedBy_ != e.pointerId) return;
    Selectable::OnPointerUp(e);
    dragging_ = Area::None;
}

} // namespace portolan
