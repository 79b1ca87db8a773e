/*
 * Turns world positions into viewport and screen coordinates and back, and keeps the list of
 * enabled cameras. The list and the screen size are shared by the cameras: OnEnable and OnDisable
 * edit the list, while SetScreenSize changes the pixel sizes, and so the aspect, that the next
 * projection uses. WorldToScreenPoint goes through WorldToViewportPoint; ScreenToWorldPoint undoes
 * the same two matrices, and ScreenPointToRay calls it twice. The matrices are computed afresh on
 * each call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace portolan {
namespace {

std::vector<Camera*>& CameraRegistry() {
    static std::vector<Camera*> all;
    return all;
}

int g_screenWidth = 1280;
int g_screenHeight = 720;

} // namespace

void Camera::SetScreenSize(int width, int height) {
    g_screenWidth = std::max(1, width);
    g_screenHeight = std::max(1, height);
}
int Camera::ScreenWidth() {
    return g_screenWidth;
}
int Camera::ScreenHeight() {
    return g_screenHeight;
}

const std::vector<Camera*>& Camera::allCameras() {
    return CameraRegistry();
}

Camera::~Camera() {
    // A camera destroyed while enabled would otherwise leave a dangling pointer in the list.
    if (registered_) OnDisable();
}

void Camera::OnEnable() {
    if (registered_) return;
    CameraRegistry().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    std::erase(CameraRegistry(), this);
    registered_ = false;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : CameraRegistry())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    for (Camera* c : CameraRegistry())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void Camera::SetLayerCullDistances(const float (&distances)[32]) {
    std::copy(std::begin(distances), std::end(distances), layerCullDistances.begin());
}

bool Camera::IsWithinCullDistance(int layer, float distance) const {
    float limit = farClipPlane;
    if (layer >= 0 && layer < 32 && layerCullDistances[size_t(layer)] > 0) limit = layerCullDistances[size_t(layer)];
    return distance <= limit;
}

int Camera::pixelWidth() const {
    // Rounds to the nearest pixel and stays at 1 or more, so aspect() cannot divide by zero: 1280
    // × 0.333 is 426.24, so 426.
    return std::max(1, int(float(g_screenWidth) * rect[2] + 0.5f));
}
int Camera::pixelHeight() const {
    return std::max(1, int(float(g_screenHeight) * rect[3] + 0.5f));
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // View space keeps the left-handed axes: +z looks ahead. Scale is ignored.
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Nonsense settings (zero field of view, far before near) would make the matrix infinite.
    const float fov = std::clamp(fieldOfView, 0.1f, 179.0f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near: near 0.3 with far 0.1 gives 0.3 × 1.001 + 0.001 = 0.3013.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f + 1e-3f);
    return Matrix4x4::Perspective(fov, aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // A point in the camera's own plane has w = 0. One behind the camera still gets an x and y;
    // only the negative z returned here tells it apart.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    float x0 = rect[0] * float(g_screenWidth), y0 = rect[1] * float(g_screenHeight);
    return {x0 + vp.x * float(pixelWidth()), y0 + vp.y * float(pixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float x0 = rect[0] * float(g_screenWidth), y0 = rect[1] * float(g_screenHeight);
    float nx = ((screen.x - x0) / float(pixelWidth())) * 2.0f - 1.0f;
    float ny = ((screen.y - y0) / float(pixelHeight())) * 2.0f - 1.0f;
    // Undo the projection at view depth z: x_ndc = x * p00 / z.
    Matrix4x4 p = projectionMatrix();
    float z = screen.z;
    // With a vertical field of view of 60 degrees p11 is 1.732, so the top edge (ny = 1) at depth
    // 10 lies 5.77 above the axis.
    Vector3 view{nx * z / p.At(0, 0), ny * z / p.At(1, 1), z};
    return worldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

} // namespace portolan
