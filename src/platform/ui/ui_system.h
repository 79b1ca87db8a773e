#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

class Canvas;
class Component;
class GameObject;
class Graphic;
class PointerHandler;
class RectTransform;
class Transform;
class UiFont;
class UiMeshBuilder;

/// The UI's event system and drawer. Each frame it lays out every root canvas, reads the mouse
/// (pointer id −1) and the touches (their finger ids) from Input, sends pointer down, up, click,
/// drag and hover to the frontmost raycast target's handlers, feeds typed text to the focused
/// input field and runs the colour transitions, all in unscaled time so a paused game keeps a
/// working UI. As an OverlaySource it writes the canvases, in sorting order, into the renderer's
/// draw list. Everything but drawing works without a renderer; tests drive it through the
/// Pointer…() and InjectText() calls.
class UiSystem final : public EngineSystem, public OverlaySource {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void BeginFrame() override;
    void OnReset() override;
    void BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) override;

    /// Whether BeginFrame reads Input (on by default; tests that only inject may turn it off).
    void SetReadInput(bool read) { readInput_ = read; }
    /// Window size for layout and hit tests between draws (headless runs); Input's size wins when it has one.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    /// Pointer input, in window pixels (origin bottom-left). Delivered at once.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    /// The pointer went away (a cancelled touch): releases without a click.
    void PointerCancel(int pointerId);
    /// A mouse wheel step over `position`.
    void Scroll(Vector2 position, Vector2 wheel);
    /// Typed text for the focused input field, as Input::InputString delivers it ('\b' deletes).
    void InjectText(const std::string& typed);

    /// Lays out every canvas for the current screen size (hit tests and rect queries use the result).
    void UpdateLayout();
    /// The frontmost raycast target under a window position, or nullptr.
    Graphic* Raycast(Vector2 position);
    /// True while the pointer is held down over a UI target or, for the mouse, hovers one.
    bool IsPointerOverUi(int pointerId) const;

    /// Pixels a press must move before it counts as a drag.
    float dragThreshold = 10.0f;

private:
    struct NodeState {
        Affine2D toScreen;
        UiRect rect;
        float alpha = 1;
        bool blocks = true;
        bool clip = false;
        UiRect clipRect;
        Canvas* canvas = nullptr;
        float ppu = 1;
    };
    struct Target {
        Ref<Graphic> graphic;
        Affine2D toLocal;
        UiRect rect;
        bool clip = false;
        UiRect clipRect;
    };
    struct Pointer {
        int id = 0;
        bool inUse = false;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position, pressPosition;
        Ref<Component> press, drag, hover;
    };

    void EnsureLayout();
    /// A handler about to be called; it may change the layout.
    PointerHandler* Call(Component* c);
    void Traverse(UiMeshBuilder* mesh);
    void Visit(Transform& node, NodeState state, UiMeshBuilder* mesh);
    void CollectCanvases();
    void ReadInput();
    void ReadKeyboard();
    void UpdateHover(Pointer& p, Component* handler);
    Pointer* Find(int id);
    Pointer* Acquire(int id);
    static Component* ResolveHandler(GameObject* from, uint32_t kind);

    bool readInput_ = true;
    bool readingInput_ = false;
    bool layoutFresh_ = false;
    int screenWidth_ = 1280, screenHeight_ = 720;
    std::vector<Canvas*> canvases_;
    std::vector<Target> targets_;
    std::vector<UiFont*> fontsUsed_;
    std::vector<uint64_t> generations_; // of fontsUsed_ when first met in a pass
    std::array<Pointer, 16> pointers_{};
    Vector2 lastMousePosition_{-1, -1};
};

} // namespace portolan
