#pragma once
#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/core/object.h"

namespace portolan {

class AccelerationScript;
class BoatEngine;
class BoatVisual;
class CameraInput;
class CameraManager;
class GameObject;
class GameStatusTracker;
class GenericInput;
class InGameInterface;
class LevelManager;
class PortsManager;
class SpeedBoostManager;
class Transform;
class WaterManager;
class WeatherManager;

/// The pieces that the sailing controller composes. Each is empty until its start-up step ran
/// (or when the step found nothing to build).
struct SailingParts {
    Ref<GameObject> mapTerrain;
    Ref<GameObject> water;
    Ref<WaterManager> waterManager;
    Ref<WeatherManager> weather;
    Ref<PortsManager> portsManager;
    Ref<BoatEngine> boatEngine;
    Ref<BoatVisual> boatVisuals;
    Ref<InGameInterface> inGameInterface;
    // The in-game display's three throttle sliders; empty while there is no display.
    Ref<AccelerationScript> mainSlider, frontSlider, backSlider;
    Ref<GenericInput> userInput;
    Ref<CameraManager> cameraManager;
    Ref<CameraInput> cameraInput;
    Ref<SpeedBoostManager> speedBoostManager;
};

/// The start-up steps of the sailing scene. Each builds one piece of `SailingParts` from the saved
/// state; the controller runs them in its fixed order at scene start and runs single steps again
/// when the ship or the display is replaced. Components are added to the controller's own object,
/// and what the ship reports upward goes to the controller.
class SailingStartUp {
public:
    SailingStartUp(LevelManager& host, SailingParts& parts) : host_(host), parts_(parts) {}

    /// Places "WorldMap" from the checkpoint and builds the ports on it.
    void LoadLevel(const GameStatusTracker& status);
    /// The weather object "Light/WeatherObject" with the world's cloud pool on it; its rain
    /// reaches the controller's sounds.
    void CreateWeatherObject();
    /// Light, sky, fog, clouds and rain round the loaded ship, from the hour and the quality.
    void InitializeWeather(const GameStatusTracker& status, float hour);
    /// Fades the background loop out and places the weather sounds.
    void StartSounds();
    /// The selected ship from its two templates, placed from the checkpoint; false when it could
    /// not be built.
    bool LoadBoat(GameStatusTracker& status);
    void UnloadBoat();
    /// Loads "Harbor" beside the sailing scene, hidden as soon as it is there.
    void LoadHarborScene();
    /// The current interface of the screen framework, or a new "InGameInterface" under
    /// "InterfaceCanvas"; takes its display and throttle sliders.
    void LoadInterface();
    /// The display was made here, outside a change of screen: no transition will announce it.
    bool InterfaceMadeHere() const { return interfaceMadeHere_; }
    /// Replaces the control scheme by a new one of the selected kind with these lights, commands
    /// and tilt origin.
    void LoadControlScheme(const GameStatusTracker* status, bool lights, float acc, float leftSideAcc,
                           float rightSideAcc, float tiltOrigin);
    /// The ship's camera rigs; the scene's stand-by camera steps aside while they exist.
    void LoadCameras(const GameStatusTracker* status);
    void CreateCameraInput();
    /// The sea surface of the quality level, following the ship.
    void LoadWater(const GameStatusTracker& status);
    void InitializeSpeedBoost(GameStatusTracker& status);

    /// Shows or hides the shipyard stage: the root objects of the "Harbor" scene.
    static void ShowHarbor(bool show);

private:
    LevelManager& host_;
    SailingParts& parts_;
    bool interfaceMadeHere_ = false;
};

BoatCategory CategoryOf(BoatName boat);
/// Puts the ship on a port spot: its x and z (height kept or 0), its rotation, then `sideOffset`
/// along the spot's right. False without a ship or a spot.
bool PlaceBoatAtSpot(BoatEngine* ship, Transform* spot, bool keepHeight, float sideOffset);
void EnableActiveCamera(CameraManager* cameras, bool enabled);

} // namespace portolan
