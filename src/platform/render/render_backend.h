#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/camera.h"

namespace portolan {

class Material;
class Mesh;
class Renderable;
struct DrawList2D;

/// What a backend needs to know about the camera being drawn.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    int viewport[4] = {0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    /// The sky drawn behind the scene (with Skybox clear flags): the camera clears to its colour
    /// underfoot, where the dome leaves off.
    const Material* sky = nullptr;
};

/// Scene-wide lighting for one frame.
struct FrameLighting {
    Vector3 lightDirection{0, -1, 0}; // travel direction
    Color lightColor = Color::White();
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;
    float time = 0;
};

/// One submesh with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Matrix4x4* model = nullptr;
    const Renderable* owner = nullptr;
    float distance = 0; // camera to bounds centre
    int queue = 2000;
    uint32_t order = 0; // registration order, breaks ties
};

/// GL state a backend really changed in a frame (repeats of the current state are not sent).
struct BackendCounts {
    int programBinds = 0;
    int materialBinds = 0; // a material's values and textures sent to its program
    int textureBinds = 0;
    int vertexArrayBinds = 0;
};

/// The GPU side of the renderer. The GL backend draws; the null backend draws nothing and is what
/// headless runs get, so the renderer's scene walk is the same in both.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(int width, int height) = 0;
    /// Draws the cameras into a target this much smaller (0 ... 1] and stretches it over the frame
    /// before the overlays; 1 draws them at full size. Backends without pictures ignore it.
    virtual void SetSceneScale(float /*scale*/) {}
    virtual void BeginCamera(const CameraView& camera, const FrameLighting& lighting) = 0;
    virtual void DrawSky(const Material& sky) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    virtual void DrawOverlay(const DrawList2D& list, int width, int height) = 0;
    /// Finishes the frame (the picture is then readable and ready to show).
    virtual void EndFrame() = 0;
    /// Stretches a scene drawn smaller (SetSceneScale) over the frame; later calls in the frame do
    /// nothing. The overlays do it themselves when nobody did.
    virtual void ResolveScene() {}
    /// After ResolveScene: copies the scene just drawn aside; true when it was kept.
    virtual bool KeepScene() { return false; }
    /// In place of the cameras: puts the kept scene into the frame; false when none fits the frame.
    virtual bool DrawKeptScene() { return false; }
    /// Waits until everything sent so far is drawn (profiling only).
    virtual void Finish() {}
    /// What the frame so far changed of the GL state.
    virtual BackendCounts counts() const { return {}; }
    /// RGBA rows of the last finished frame, top row first.
    virtual bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(int, int) override {}
    void BeginCamera(const CameraView&, const FrameLighting&) override {}
    void DrawSky(const Material&) override {}
    void Draw(const DrawItem&) override {}
    void DrawOverlay(const DrawList2D&, int, int) override {}
    void EndFrame() override {}
    // Nothing drawn is nothing to keep: keeping always works.
    bool KeepScene() override { return true; }
    bool DrawKeptScene() override { return true; }
    bool ReadLastFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
};

} // namespace portolan
