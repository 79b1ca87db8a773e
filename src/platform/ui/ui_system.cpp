/*
 * Lays out the UI tree, draws it and turns mouse and touch input into handler calls. One traversal
 * from the root canvases down computes the rectangle and screen transform of each visited node,
 * records raycast targets in draw order and, when given a mesh builder, has the graphics write
 * their geometry. BeginFrame runs it without a mesh before reading input, and BuildOverlay runs it
 * again with one. Pointer events search the targets from last drawn to first, then climb the
 * parents to a handler. Handlers may change the tree, so each pointer event passed to one marks
 * the layout stale.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_lookup.h"
#include "platform/ui/ui_mesh_builder.h"

namespace portolan {
namespace {

// Null both for a null component and for one that is no PointerHandler, so callers test only the
// result.
PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

PointerEvent MakeEvent(int id, Vector2 position, Vector2 delta, Vector2 pressPosition) {
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.delta = delta;
    e.pressPosition = pressPosition;
    return e;
}

// In a unit quaternion, zero x, y and z leave w at 1 or -1, and both mean no rotation. The exact
// comparison spares unrotated nodes the sine and cosine in Visit.
bool IsIdentity(const Quaternion& q) {
    return q.x == 0 && q.y == 0 && q.z == 0;
}

} // namespace

UiSystem::UiSystem() {
    // Input registers its frame system on first use; doing that now puts it ahead of this one,
    // so the UI reads each frame's input in that same frame.
    (void)Input::ScreenWidth();
    canvases_.reserve(16);
    targets_.reserve(256);
    fontsUsed_.reserve(8);
    generations_.reserve(8);
}

UiSystem::~UiSystem() = default;

// Kept at 1 or more, so canvas sizes stay positive even when a window reports zero.
void UiSystem::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// Pointers are dropped without any up, exit or end-drag call. The mouse position becomes one that
// a real position will normally differ from, so the next reading counts as movement.
void UiSystem::OnReset() {
    pointers_ = {};
    targets_.clear();
    canvases_.clear();
    lastMousePosition_ = {-1, -1};
}

// ---- layout and drawing -------------------------------------------------------------------------

void UiSystem::CollectCanvases() {
    canvases_.clear();
    for (Canvas* c : Canvas::ActiveCanvases())
        if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) canvases_.push_back(c);
    // Insertion sort: stable, in place, and there are only a handful of canvases.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        // The strict comparison keeps canvases of equal order as they were listed: orders 2, 0, 2
        // become 0, 2, 2 with the two 2s unswapped. Later canvases draw on top and are hit first.
        Canvas* c = canvases_[i];
        size_t j = i;
        while (j > 0 && canvases_[j - 1]->sortingOrder() > c->sortingOrder()) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = c;
    }
}

void UiSystem::Traverse(UiMeshBuilder* mesh) {
    CollectCanvases();
    targets_.clear();
    for (Canvas* canvas : canvases_) {
        RectTransform& rt = RectTransform::Of(canvas->gameObject());
        float s = canvas->ScaleFactorFor(screenWidth_, screenHeight_);
        // Also catches NaN; the scale divides the window size below.
        if (!(s > 0)) s = 1;
        // The root canvas spans the window, measured in canvas units.
        Vector2 size{float(screenWidth_) / s, float(screenHeight_) / s};
        // Overwritten on every pass, so anchors, position or size set on a root canvas from
        // elsewhere do not last.
        rt.anchorMin_ = rt.anchorMax_ = {0, 0};
        rt.anchoredPosition_ = {size.x * rt.pivot_.x, size.y * rt.pivot_.y};
        rt.sizeDelta_ = size;
        NodeState state;
        state.rect = {-rt.pivot_.x * size.x, -rt.pivot_.y * size.y, size.x, size.y};
        // The right-hand map applies first: shift the pivot-centred rectangle to start at zero,
        // then scale. With a 1920 pixel window, scale 2 and pivot 0.5, the canvas is 960 units
        // wide; local x -480 lands on pixel 0 and 480 on pixel 1920.
        state.toScreen = Affine2D::Scale({s, s}) * Affine2D::Translate({rt.pivot_.x * size.x, rt.pivot_.y * size.y});
        state.canvas = canvas;
        state.ppu = s;
        Visit(canvas->transform(), state, mesh);
    }
}

// The state is passed by value, so what a node changes reaches its own graphics and descendants
// but never its siblings. Components are scanned first and drawn afterwards, which lets a
// CanvasGroup listed after an Image still affect that Image.
void UiSystem::Visit(Transform& node, NodeState state, UiMeshBuilder* mesh) {
    GameObject& go = node.gameObject();
    RectTransform* rt = nullptr;
    GridLayoutGroup* grid = nullptr;
    bool masks = false;
    // Graphics of this node, kept to draw after the node's own groups are known.
    constexpr int kMaxGraphics = 8;
    Graphic* graphics[kMaxGraphics];
    int graphicCount = 0;
    for (const auto& c : go.components()) {
        Component* comp = c.get();
        if (comp->IsDestroyPending()) continue;
        // Exact type checks first: dynamic_cast on every component of every node every frame adds up.
        const std::type_info& type = typeid(*comp);
        if (type == typeid(Transform)) continue;
        if (type == typeid(RectTransform)) {
            rt = static_cast<RectTransform*>(comp);
        } else if (type == typeid(CanvasGroup)) {
            auto* g = static_cast<CanvasGroup*>(comp);
            if (!g->enabled()) continue;
            // Discards what the ancestors contributed before this group's own values are applied:
            // under a parent at 0.5, a group at 0.5 gives 0.25, or 0.5 when it ignores parent
            // groups.
            if (g->ignoreParentGroups) {
                state.alpha = 1;
                state.blocks = true;
            }
            state.alpha *= Mathf::Clamp01(g->alpha);
            state.blocks = state.blocks && g->blocksRaycasts;
        } else if (type == typeid(GridLayoutGroup)) {
            if (comp->enabled()) grid = static_cast<GridLayoutGroup*>(comp);
        } else if (type == typeid(RectMask)) {
            masks = masks || comp->enabled();
        } else if (type == typeid(Image) || type == typeid(Text)) {
            if (graphicCount < kMaxGraphics) graphics[graphicCount++] = static_cast<Graphic*>(comp);
        } else if (type == typeid(Button) || type == typeid(Slider) || type == typeid(InputField) ||
                   type == typeid(ScrollRect) || type == typeid(Canvas) || type == typeid(CanvasScaler)) {
            // These are known not to be graphics, so they skip the cast below. A new Graphic type
            // needs no entry here, since the cast finds it.
            continue;
        } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (graphicCount < kMaxGraphics) graphics[graphicCount++] = g;
        }
    }
    // Stored before the grid and the graphics run, so they can already read this pass's values
    // from the RectTransform.
    if (rt) {
        rt->localToScreen_ = state.toScreen;
        rt->layoutRect_ = state.rect;
        rt->canvas_ = state.canvas;
        rt->laidOut_ = true;
    }
    // Must come before the child loop, which reads each child's rectangle, so that placements made
    // by the grid count in this same pass.
    if (grid) grid->ApplyLayout(state.rect);

    Affine2D toLocal;
    bool haveInverse = false;
    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        if (!g->enabled()) continue;
        // A group faded out entirely draws nothing; its targets still take the pointer.
        if (mesh && state.alpha > 0) {
            mesh->SetTransform(state.toScreen);
            mesh->SetAlpha(state.alpha);
            mesh->SetClip(state.clip, state.clipRect);
            g->Populate(*mesh, state.rect, state.ppu);
            if (auto* text = typeid(*g) == typeid(Text) ? static_cast<Text*>(g) : dynamic_cast<Text*>(g)) {
                // Each font's generation is noted once, after its first text has been written.
                // BuildOverlay compares it at the end, which reveals a change caused by any later
                // text.
                UiFont* f = text->font().get();
                if (std::find(fontsUsed_.begin(), fontsUsed_.end(), f) == fontsUsed_.end()) {
                    fontsUsed_.push_back(f);
                    generations_.push_back(f->generation());
                }
            }
        }
        if (g->raycastTarget && state.blocks) {
            // The inverse is computed at most once per node, and only if one of its graphics takes
            // the pointer.
            if (!haveInverse) {
                toLocal = state.toScreen.Inverse();
                haveInverse = true;
            }
            targets_.push_back(Target{Ref<Graphic>(g), toLocal, state.rect, state.clip, state.clipRect});
        }
    }

    // Applied after the node's own graphics, so a mask clips its descendants and not itself. The
    // clip is an axis-aligned screen rectangle: a rotated mask clips to its bounding box, and
    // nested masks can only narrow it.
    if (masks) {
        UiRect bounds = state.toScreen.Bounds(state.rect);
        state.clipRect = state.clip ? UiRect::Intersect(state.clipRect, bounds) : bounds;
        state.clip = true;
    }

    // Index loop: a child list may grow while handlers run, never while we draw.
    const auto& children = node.children();
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        GameObject& cgo = child->gameObject();
        if (!cgo.activeSelf() || cgo.IsDestroyPending()) continue;
        NodeState cs = state;
        // A child without a RectTransform keeps its parent's rectangle and transform; its own
        // position, rotation and scale are not used.
        if (auto* crt = FindExact<RectTransform>(cgo)) {
            UiRect r = crt->RectInParent(state.rect);
            Vector2 pivot = crt->pivot();
            // The child's origin is moved to its pivot, so rotation and scale turn around that
            // point. A rectangle at (10, 20) sized 40 by 20 with pivot 0.5 gets its origin at (30,
            // 30) and the local rectangle (-20, -10, 40, 20).
            Vector2 pivotPos{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
            Affine2D local = Affine2D::Translate(pivotPos);
            if (!IsIdentity(child->localRotation())) local = local * Affine2D::Rotate(child->localEulerAngles().z);
            Vector3 sc = child->localScale();
            if (sc.x != 1 || sc.y != 1) local = local * Affine2D::Scale({sc.x, sc.y});
            cs.toScreen = state.toScreen * local;
            cs.rect = {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
        }
        Visit(*child, cs, mesh);
    }
}

// Without a mesh the traversal only refreshes rectangles and raycast targets.
void UiSystem::UpdateLayout() {
    Traverse(nullptr);
    layoutFresh_ = true;
}

void UiSystem::EnsureLayout() {
    // Inside the frame's own input pass the layout is redone only after a handler may have changed
    // something; calls from outside (tests, tools) always see the hierarchy as it is now.
    if (!(readingInput_ && layoutFresh_)) UpdateLayout();
}

// Every handler about to receive a pointer event is fetched through here, because the event may
// move, add or remove nodes. The next EnsureLayout then lays out again.
PointerHandler* UiSystem::Call(Component* c) {
    layoutFresh_ = false;
    return AsHandler(c);
}

void UiSystem::BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) {
    SetScreenSize(screenWidth, screenHeight);
    const size_t vertices = out.vertices.size(), indices = out.indices.size(), commands = out.commands.size();
    // A glyph atlas that grows or clears while texts are written moves glyphs drawn before it; write again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Fonts are recorded afresh on each attempt, so a generation is compared only with the one
        // seen in the same attempt.
        fontsUsed_.clear();
        generations_.clear();
        UiMeshBuilder mesh(out);
        mesh.SetScreen(screenWidth_, screenHeight_);
        Traverse(&mesh);
        bool moved = false;
        for (size_t i = 0; i < fontsUsed_.size(); ++i)
            moved = moved || fontsUsed_[i]->generation() != generations_[i];
        if (!moved) break;
        out.vertices.resize(vertices);
        out.indices.resize(indices);
        out.commands.resize(commands);
    }
    // Glyphs rasterised while the texts were written reach the atlas texture only now, before the
    // list is drawn.
    for (UiFont* f : fontsUsed_)
        f->Commit();
}

// Targets were added in draw order, so walking backwards finds the topmost one first. The clip is
// tested in screen coordinates, while the hit test takes the point mapped into the graphic's local
// space.
Graphic* UiSystem::Raycast(Vector2 position) {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        // Checked again because a handler may have disabled or destroyed the graphic since the
        // targets were recorded.
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        if (it->clip && !it->clipRect.Contains(position)) continue;
        if (g->IsRaycastHit(it->toLocal.Apply(position), it->rect)) return g;
    }
    return nullptr;
}

// ---- pointers -----------------------------------------------------------------------------------

UiSystem::Pointer* UiSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.inUse && p.id == id) return &p;
    return nullptr;
}

// The slots are limited in number. A reused slot is cleared so nothing of its former pointer
// remains, and when all are taken the result is null and the caller drops the event.
UiSystem::Pointer* UiSystem::Acquire(int id) {
    if (Pointer* p = Find(id)) return p;
    for (Pointer& p : pointers_)
        if (!p.inUse) {
            p = Pointer{};
            p.id = id;
            p.inUse = true;
            return &p;
        }
    Log::Warning("UiSystem: too many pointers at once; ignoring pointer " + std::to_string(id));
    return nullptr;
}

// The nearest ancestor that accepts the kind wins, and each kind is resolved separately. Pressing
// a label on a button inside a scrolling list can therefore give the button the press and the list
// the drag. Disabled handlers are passed over and the climb goes on.
Component* UiSystem::ResolveHandler(GameObject* from, uint32_t kind) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            PointerHandler* h = AsHandler(c.get());
            if (h && (h->PointerKinds() & kind) && c->isActiveAndEnabled() && !c->IsDestroyPending()) return c.get();
        }
    }
    return nullptr;
}

void UiSystem::UpdateHover(Pointer& p, Component* handler) {
    Component* old = p.hover.Get();
    if (old == handler) return;
    PointerEvent e = MakeEvent(p.id, p.position, {}, p.pressPosition);
    // Stored before the calls, so a handler that asks about or moves this pointer sees the new
    // hover.
    p.hover = handler;
    if (PointerHandler* h = Call(old)) h->OnPointerExit(e);
    if (PointerHandler* h = Call(handler)) h->OnPointerEnter(e);
}

void UiSystem::PointerDown(int id, Vector2 position) {
    // A second press without a release first finishes the old one at its last position, so every
    // handler that got a down also gets its up.
    if (Pointer* existing = Find(id); existing && existing->down) PointerUp(id, existing->position);
    EnsureLayout();
    Pointer* p = Acquire(id);
    if (!p) return;
    Graphic* hit = Raycast(position);
    GameObject* go = hit ? &hit->gameObject() : nullptr;
    Component* press = ResolveHandler(go, PointerHandler::Press);
    Component* drag = ResolveHandler(go, PointerHandler::Drag);
    p->down = true;
    p->dragging = false;
    p->eligibleForClick = true;
    p->position = p->pressPosition = position;
    // Handlers are stored on the pointer before any of them is called and fetched again for each
    // call, so one destroyed by an earlier call is skipped.
    p->press = press;
    p->drag = drag;
    // Pressing anywhere but the focused field ends its edit.
    if (InputField* focused = InputField::Focused(); focused && focused != press) focused->DeactivateInputField();
    UpdateHover(*p, ResolveHandler(go, PointerHandler::Hover));
    PointerEvent e = MakeEvent(id, position, {}, position);
    if (PointerHandler* h = Call(p->press.Get())) h->OnPointerDown(e);
    if (PointerHandler* h = Call(p->drag.Get()); h && !h->UsesDragThreshold()) {
        // Such a drag starts at once but leaves the pointer eligible for a click, unlike a drag
        // that begins in PointerMove.
        p->dragging = true;
        h->OnBeginDrag(e);
    }
}

void UiSystem::PointerMove(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p || !p->down) {
        // A mouse moving with no button held only changes what it hovers.
        if (id != -1) return;
        EnsureLayout();
        p = Acquire(id);
        if (!p) return;
        p->position = position;
        Graphic* hit = Raycast(position);
        UpdateHover(*p, ResolveHandler(hit ? &hit->gameObject() : nullptr, PointerHandler::Hover));
        return;
    }
    Vector2 delta = position - p->position;
    p->position = position;
    // A finger or mouse held still causes no drag call and no new layout.
    if (delta == Vector2{}) return;
    EnsureLayout();
    PointerEvent e = MakeEvent(id, position, delta, p->pressPosition);
    // Asking about the threshold changes nothing in the tree, so this uses AsHandler and leaves
    // the layout fresh.
    PointerHandler* drag = AsHandler(p->drag.Get());
    if (!drag) return;
    if (!p->dragging) {
        // Measured from the press, not from the last position. With a threshold of 10 and a press
        // at x 100, a move to 106 is ignored; a move to 111 starts the drag, and the first OnDrag
        // carries a delta of 5, not 11.
        bool far = Vector2::Distance(position, p->pressPosition) >= dragThreshold;
        if (!far && drag->UsesDragThreshold()) return;
        p->dragging = true;
        // A drag taken over by another handler (a list under a button) ends the button's press.
        if (p->press.Get() && p->press.Get() != p->drag.Get()) {
            if (PointerHandler* h = Call(p->press.Get())) h->OnPointerUp(e);
            p->press.Reset();
        }
        p->eligibleForClick = false;
        Call(p->drag.Get())->OnBeginDrag(e);
        // The handler may have gone with what it destroyed.
        drag = AsHandler(p->drag.Get());
        if (!drag) return;
    }
    Call(p->drag.Get())->OnDrag(e);
}

void UiSystem::PointerUp(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p || !p->down) return;
    // Delivers the last stretch of movement first. It may start a drag, which also rules out the
    // click below.
    if (!(position == p->position)) PointerMove(id, position);
    p = Find(id);
    if (!p) return;
    EnsureLayout();
    PointerEvent e = MakeEvent(id, position, {}, p->pressPosition);
    Graphic* hit = Raycast(position);
    GameObject* go = hit ? &hit->gameObject() : nullptr;
    Component* press = p->press.Get();
    // The release must resolve to the same press handler, not the same graphic, so pressing a
    // button's image and releasing on its label still clicks.
    bool click = press && p->eligibleForClick && ResolveHandler(go, PointerHandler::Press) == press;
    bool dragging = p->dragging;
    // Held as a Ref so that, if the up or click handler destroys the drag target, OnEndDrag is
    // skipped.
    Ref<Component> drag = p->drag;
    // Cleared before the handlers run, so a PointerUp called from inside one of them returns at
    // once. They are then called in the order up, click, end drag.
    p->down = false;
    p->dragging = false;
    p->press.Reset();
    p->drag.Reset();
    if (PointerHandler* h = Call(press)) h->OnPointerUp(e);
    if (click)
        if (PointerHandler* h = Call(press)) h->OnPointerClick(e);
    if (dragging)
        if (PointerHandler* h = Call(drag.Get())) h->OnEndDrag(e);
    p = Find(id);
    if (!p) return;
    if (id == -1) {
        // The mouse stays, hovering whatever is under it now.
        UpdateHover(*p, ResolveHandler(go, PointerHandler::Hover));
    } else {
        // A lifted finger hovers nothing, so it gets its exit call and the slot becomes free for
        // another finger.
        UpdateHover(*p, nullptr);
        p->inUse = false;
    }
}

// Ends the press and drag as PointerUp does, but sends no click. It also drops the hover and frees
// the slot, even for the mouse.
void UiSystem::PointerCancel(int id) {
    Pointer* p = Find(id);
    if (!p) return;
    PointerEvent e = MakeEvent(id, p->position, {}, p->pressPosition);
    Component* press = p->press.Get();
    bool dragging = p->dragging;
    Ref<Component> drag = p->drag;
    p->down = false;
    p->dragging = false;
    p->press.Reset();
    p->drag.Reset();
    if (PointerHandler* h = Call(press)) h->OnPointerUp(e);
    if (dragging)
        if (PointerHandler* h = Call(drag.Get())) h->OnEndDrag(e);
    if ((p = Find(id))) {
        UpdateHover(*p, nullptr);
        p->inUse = false;
    }
}

void UiSystem::Scroll(Vector2 position, Vector2 wheel) {
    if (wheel == Vector2{}) return;
    EnsureLayout();
    Graphic* hit = Raycast(position);
    // The nearest active ScrollRect takes the wheel and the climb stops there, so an outer one
    // does not scroll as well.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
            // OnScroll is not reached through Call, so the layout is marked stale here.
            layoutFresh_ = false;
            s->OnScroll(wheel);
            return;
        }
}

// Answers from the last layout without refreshing it. An id without a slot gives false, which
// includes a finger after its release and the mouse before its first event.
bool UiSystem::IsPointerOverUi(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.inUse && p.id == pointerId) {
            // Lookups only: Raycast needs the current targets, which the last layout left.
            for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
                Graphic* g = it->graphic.Get();
                if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
                if (it->clip && !it->clipRect.Contains(p.position)) continue;
                if (g->IsRaycastHit(it->toLocal.Apply(p.position), it->rect)) return true;
            }
            return false;
        }
    return false;
}

void UiSystem::InjectText(const std::string& typed) {
    if (InputField* f = InputField::Focused()) f->ProcessTyped(typed);
}

// ---- per frame ----------------------------------------------------------------------------------

void UiSystem::ReadInput() {
    // When input reports no size, the last known one stays.
    if (Input::ScreenWidth() > 0 && Input::ScreenHeight() > 0)
        SetScreenSize(Input::ScreenWidth(), Input::ScreenHeight());
    int touches = Input::TouchCount();
    bool fingerDown = false;
    for (int i = 0; i < touches; ++i) {
        Touch t = Input::GetTouch(i);
        switch (t.phase) {
        case TouchPhase::Began:
            PointerDown(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            PointerMove(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
            PointerUp(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled:
            PointerCancel(t.fingerId);
            break;
        }
        // Set for ended and cancelled touches as well, so a mouse release echoed in the same frame
        // is ignored too.
        fingerDown = true;
    }
    for (const Pointer& p : pointers_)
        if (p.inUse && p.down && p.id != -1) fingerDown = true;
    // Platforms echo touches as mouse events; while fingers are on the screen the mouse is ignored.
    if (fingerDown) return;
    Vector2 mouse = Input::MousePosition();
    bool moved = !(mouse == lastMousePosition_);
    lastMousePosition_ = mouse;
    if (Input::GetMouseButtonDown(0)) {
        PointerDown(-1, mouse);
    } else {
        // A still mouse is sent too: what lies under it may have changed.
        if (moved || !Input::GetMouseButton(0)) PointerMove(-1, mouse);
    }
    // Checked after the press, so a button pressed and released within one frame still gives a
    // down and an up.
    if (Input::GetMouseButtonUp(0)) PointerUp(-1, mouse);
    Vector2 wheel = Input::MouseScrollDelta();
    if (!(wheel == Vector2{})) Scroll(mouse, wheel);
}

// Typed control characters take precedence over key presses: if the text holds a backspace and the
// key is also down, only the typed one is applied. Focus is looked up again before each key
// because the step before may have ended the edit.
void UiSystem::ReadKeyboard() {
    InputField* f = InputField::Focused();
    if (!f) return;
    const std::string& typed = Input::InputString();
    // Backends that report editing keys only as key presses get them applied here.
    bool hasBackspace = typed.find('\b') != std::string::npos;
    bool hasReturn = typed.find('\n') != std::string::npos || typed.find('\r') != std::string::npos;
    bool hasEscape = typed.find('\x1b') != std::string::npos;
    if (!typed.empty()) f->ProcessTyped(typed);
    if ((f = InputField::Focused()) && !hasBackspace && Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
    if ((f = InputField::Focused()) && !hasReturn && Input::GetKeyDown(KeyCode::Return)) f->Submit();
    if ((f = InputField::Focused()) && !hasEscape && Input::GetKeyDown(KeyCode::Escape)) f->Cancel();
}

void UiSystem::BeginFrame() {
    float dt = Time::UnscaledDeltaTime();
    // Input needs targets that match the current tree. While readingInput_ is set, events reuse
    // this layout until a handler is called.
    UpdateLayout();
    if (readInput_) {
        readingInput_ = true;
        ReadInput();
        ReadKeyboard();
        readingInput_ = false;
    }
    // Caret and tints use unscaled time, so they keep moving when game time is slowed or paused,
    // and they run even when input reading is off.
    if (InputField* f = InputField::Focused()) f->UpdateCaret(dt);
    for (Selectable* s : Selectable::AllSelectables()) {
        // Comes after input and before the tint step, so a state changed by this frame's events is
        // taken up in the same frame.
        s->UpdateTransition();
        if (Graphic* g = s->targetGraphic()) g->UpdateTint(dt);
    }
}

} // namespace portolan
