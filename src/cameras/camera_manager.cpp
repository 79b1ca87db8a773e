/*
 * Creates the rigs, drops the unusable ones and routes camera calls. InitializeCameraManager fills
 * the list and picks the active rig; until then the forwarding calls find nothing and do nothing.
 * maxCameras mirrors the list size and currentCamera indexes the list. Following goes to the whole
 * list, while rotation, zoom, reset and shake reach only the active rig.
 */
#include "cameras/camera_manager.h"

#include <string>

#include "cameras/generic_camera_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"

namespace portolan {

void CameraManager::InitializeCameraManager(Transform* target, const std::vector<BoatCamera>& boatCameras,
                                            int defaultCamera, QualityLevel qualityLevel, Transform* listenerHolder,
                                            const CameraProperties& cameraProperties, float boatDimmensionMare,
                                            float boatDimmensionMica, float backFocar, float frontFocar) {
    audioListener = listenerHolder;
    // This only forgets earlier rigs; DestroyAllCameras is what destroys them.
    allCameras.clear();
    for (const BoatCamera& entry : boatCameras) {
        GameObject* rig = Resources::Instantiate(entry.camera, entry.parentObject.Get());
        GenericCameraScript* script = rig ? rig->GetComponent<GenericCameraScript>() : nullptr;
        if (!script) {
            // A rig that cannot work is left out, so the camera button never lands on nothing.
            Log::Warning("CameraManager: \"" + entry.camera + "\" gives no camera rig; it is left out.");
            if (rig) Destroy(rig);
            continue;
        }
        allCameras.push_back(script);
    }
    maxCameras = int(allCameras.size());
    if (maxCameras == 0) {
        Log::Error("CameraManager: the ship has no camera rigs.");
        return;
    }
    // The index counts the rigs that were kept. If the second of three templates fails, 1 means
    // the third template and 2 is out of range, so it falls back to 0.
    if (defaultCamera < 0 || defaultCamera >= maxCameras) defaultCamera = 0;
    activeCamera = allCameras[size_t(defaultCamera)];
    // Rigs that start disabled are set up too, because SwitchCamera does not initialize the rig it
    // enables.
    for (auto& rig : allCameras)
        rig->InitializeCamera(target, qualityLevel, listenerHolder, cameraProperties, boatDimmensionMare,
                              boatDimmensionMica, backFocar, frontFocar);
    SwitchCamera(defaultCamera);
    // Must follow SwitchCamera, since the angle goes to the active rig alone.
    SetCameraAtStart(90);
}

void CameraManager::SwitchCamera(int newCamera) {
    if (maxCameras == 0) return;
    if (newCamera < 0 || newCamera >= maxCameras) {
        Log::Warning("CameraManager: there is no camera " + std::to_string(newCamera) + ".");
        return;
    }
    // Turning all rigs off first means the old and new cameras are not enabled together.
    for (auto& rig : allCameras)
        if (rig) rig->EnableCamera(false);
    currentCamera = newCamera;
    activeCamera = allCameras[size_t(newCamera)];
    if (activeCamera) activeCamera->EnableCamera(true);
}

void CameraManager::NextCamera() {
    if (maxCameras == 0) return;
    // Wraps at the end: with three rigs, 2 leads to (2 + 1) % 3 = 0. The check above also prevents
    // a modulo by zero.
    SwitchCamera((currentCamera + 1) % maxCameras);
}

void CameraManager::SetCameraAtStart(float angle) {
    if (activeCamera) activeCamera->SetCameraAtStart(angle);
}

void CameraManager::UpdateCamera(const Vector3& velocity, const Vector3& acceleration, float distance) {
    // Disabled rigs follow as well, so a switch finds them already keeping up with the ship.
    for (auto& rig : allCameras)
        if (rig) rig->Follow(velocity, acceleration, distance);
}

void CameraManager::RotateCamera(const Vector2& input, Transform* target) {
    if (activeCamera) activeCamera->RotateCamera(input, target);
}

void CameraManager::ZoomCamera(float input) {
    if (activeCamera) activeCamera->ZoomCamera(input);
}

void CameraManager::ResetCameraPosition(bool doubleTap) {
    if (activeCamera) activeCamera->ResetCameraPosition(doubleTap);
}

void CameraManager::StartCameraShake() {
    if (activeCamera) activeCamera->StartShake();
}

void CameraManager::SetCameraPosition() {
    if (activeCamera) activeCamera->SetCameraPosition();
}

bool CameraManager::IsInteriorCamera() const {
    return activeCamera && activeCamera->IsInteriorCamera();
}
bool CameraManager::IsFixedCamera() const {
    return activeCamera && activeCamera->IsFixedCamera();
}

Camera* CameraManager::GetActiveCamera() const {
    // Callers must expect null, both without an active rig and when the rig has no camera.
    return activeCamera ? activeCamera->myCamera.Get() : nullptr;
}

void CameraManager::DestroyAllCameras() {
    for (auto& rig : allCameras)
        if (rig) Destroy(&rig->gameObject());
    // The emptied state makes a later SwitchCamera or UpdateCamera on this manager do nothing.
    allCameras.clear();
    activeCamera.Reset();
    maxCameras = 0;
    currentCamera = 0;
    Destroy(this);
}

} // namespace portolan
