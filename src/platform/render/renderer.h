#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/render_backend.h"

namespace portolan {

class Camera;
class Window;

/// The frame-loop system that draws the scene. After Update it advances every particle system;
/// at the end of the frame it draws every enabled camera in depth order (sky, opaque pass, then
/// the transparent pass sorted back to front), then every overlay source's 2D geometry, and shows
/// the picture. Headless runs get the same walk over a backend that draws nothing.
///
/// Register it once: Engine::AddSystem(renderer.get()). Only one renderer exists at a time.
class Renderer final : public EngineSystem {
public:
    /// Draws nothing; cameras see a screen of the given size.
    static std::unique_ptr<Renderer> CreateHeadless(int width = 1280, int height = 720);
    /// OpenGL renderer for the window's context; nullptr (after logging why) if GL cannot start.
    static std::unique_ptr<Renderer> CreateForWindow(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void AfterUpdate() override;
    void EndFrame() override;
    void OnReset() override;

    /// Draws the scene and the overlays into the frame without showing it (benchmarks; EndFrame uses it).
    void Render();

    /// The live renderer, or nullptr.
    static Renderer* Instance();
    /// UI canvases and debug overlays; drawn in the order added. Sources may be added before the renderer exists.
    static void AddOverlaySource(OverlaySource* source);
    static void RemoveOverlaySource(OverlaySource* source);
    /// Writes the frame just rendered to a PNG file. False (with a log line) when headless, before
    /// the first frame or when the file cannot be written.
    static bool CaptureScreenshot(const std::string& path);
    /// Reads back the frame just rendered (RGBA, top row first); false when there is no picture.
    /// A frame already shown is drawn again off screen for it (the scene has not moved since).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Where a frame's drawing goes, for the frame profile.
    enum class Pass { Sky, Water, Land, Opaque, Transparent, Particles, Upscale, Ui, Count };
    static const char* PassName(Pass pass);
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int culledByLayer = 0;
        int culledByDistance = 0;
        int culledByFrustum = 0;
        int overlayCommands = 0;
        int64_t triangles = 0;
        /// Draws whose material, or shader, differs from the draw before.
        int materialChanges = 0;
        int shaderChanges = 0;
        int drawsByPass[size_t(Pass::Count)] = {};
        /// GL state the backend really changed (headless: none).
        BackendCounts gl;
        /// Milliseconds of each pass, measured only while profiling (see SetProfiling).
        double passMilliseconds[size_t(Pass::Count)] = {};
    };
    const Stats& stats() const { return stats_; }
    /// Renderers in the order the last camera drew them (opaque pass, then transparent).
    const std::vector<const Renderable*>& lastDrawOrder() const { return drawOrder_; }
    bool headless() const { return window_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Profiling waits for the GPU around every draw to time the passes: the times are real, the
    /// frame rate of such frames is not. Off by default.
    static void SetProfiling(bool on);
    /// Scale of the 3D scene against the window (0.25 ... 1); the overlays stay sharp at full size.
    static void SetRenderScale(float scale);
    static float RenderScale();
    /// A held scene is not drawn again: each frame shows its last picture under fresh overlays, and
    /// a frame whose overlays did not change either is neither drawn nor shown (a paused game
    /// behind a popup). Off by default; the frame after it is let go draws the scene again.
    static void SetSceneHeld(bool held);
    static bool SceneHeld();
    /// The next frame is drawn in full even when nothing changed (the window was uncovered).
    static void RedrawNextFrame();
    /// The last frame showed nothing new, so it was not drawn.
    bool lastFrameUnchanged() const { return frameUnchanged_; }
    /// Headless only: the screen size the cameras see.
    void SetHeadlessSize(int width, int height);

private:
    Renderer(std::unique_ptr<RenderBackend> backend, Window* window, int width, int height);
    void RenderCamera(Camera& camera, const FrameLighting& lighting);
    void RenderScene();
    /// Whether every enabled camera still looks as it did when the scene was kept; with `record`,
    /// remembers how they look now.
    bool KeptViewsStand(bool record = false);
    /// Builds every overlay source's geometry. While the scene is held: true when it differs from
    /// the frame last shown (always, without `compare`), which it then keeps.
    bool BuildOverlays(bool compare);
    void DrawOverlays();
    Pass PassOf(const DrawItem& item) const;
    /// While profiling: waits for the GPU and books the time since the last mark to `pass`.
    void MarkPass(Pass pass);

    std::unique_ptr<RenderBackend> backend_;
    Window* window_ = nullptr;
    int width_ = 1280, height_ = 720;
    bool frameRendered_ = false;
    bool frameUnchanged_ = false;
    bool sceneKept_ = false;
    std::vector<Matrix4x4> keptViews_; // view and projection of each enabled camera, in order
    size_t keptViewCount_ = 0;
    bool shown_ = false; // the last frame drawn has been swapped to the screen
    Stats stats_;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<const Renderable*> drawOrder_;
    std::vector<DrawList2D> overlayLists_;
    // What the overlays drew in the frame last shown, and the versions of their textures then.
    std::vector<DrawList2D> shownOverlays_;
    std::vector<uint64_t> shownTextureVersions_;
    int landLayer_ = -1;
    double passClock_ = 0;
};

} // namespace portolan
