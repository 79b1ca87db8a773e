#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"

namespace portolan {

/// A half line: origin and unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A perspective view of the scene. Enabled cameras draw in order of depth (lowest first); the
/// screen is the window's drawable area (1280 × 720 when headless).
class Camera final : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    /// Bit per render layer (GameObject::layer); objects on cleared layers are not drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;
    /// Drawing distance per layer; 0 means the far plane.
    std::array<float, 32> layerCullDistances{};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Normalised viewport: x, y, width, height in 0..1 of the screen.
    float rect[4] = {0, 0, 1, 1};

    void SetLayerCullDistances(const float (&distances)[32]);
    /// Whether an object on `layer` at distance `distance` from the camera is within reach.
    bool IsWithinCullDistance(int layer, float distance) const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// Pixels from the bottom-left of the screen, z = distance along the view axis in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Inverse of WorldToScreenPoint: z is the distance along the view axis.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", else the enabled camera with the lowest depth;
    /// nullptr when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();
    /// Size of the screen the cameras draw to; set by the renderer.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

private:
    bool registered_ = false;
};

} // namespace portolan
