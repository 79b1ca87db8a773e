#pragma once
#include <optional>
#include <string>
#include <vector>

#include "audio/boat_sounds.h"
#include "cameras/boat_camera.h"
#include "common/state_enums.h"
#include "harbor/body_color_components.h"
#include "harbor/body_text_components.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "ship/boat_telemetry.h"
#include "state/upgrade_visual.h"

namespace portolan {

class Animator;
class BoatEngine;
class Camera;
class GameObject;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderable;
class Transform;
enum class AnchorPhase;

/// The ship's sounds live on the same object as the visual, which finds them with GetComponent.
using BoatVisualSounds = BoatSounds;

/// What the sailing controller tells the ship's presentation every frame: what the ship's
/// simulation does not know.
struct BoatVisualContext {
    /// The ship is being sailed (not paused, not in the shipyard): only then does the model move.
    bool sailing = false;
    bool isInteriorCamera = false;
    float hour = 12;
    float rainVolume = 0;
    float distanceToClosestPort = 100000;
};

/// The link between the simulated ship and what the player sees of it: paint, flag and lettering,
/// lights by quality and time of day, smoke and wakes that follow the engines and the damage,
/// bobbing, the bridge wheel, anchor chains and splash, cargo and collision sparks. Every ship
/// graphics template ("Boats/Graphics/" + BoatName) carries one on its root.
class BoatVisual : public Component {
public:
    // Set by the template.
    std::vector<BoatCamera> boatCameras;
    Ref<Transform> boatGraphic;
    Ref<Transform> steeringWheel;
    /// Its local height is the waterline offset of the model.
    Ref<Transform> instinatiatePosition;
    std::vector<Ref<ParticleSystem>> smokeParticleSystem;
    Ref<ParticleSystem> trailMainParticleSystem;
    Ref<ParticleSystem> trailParticleSystem;
    Ref<ParticleSystem> smokeDamageParticleSystem;
    std::vector<Ref<ParticleSystem>> sideParticles;
    Ref<GameObject> cargoObject;
    Ref<Animator> anchorAnimator;
    Ref<LineRenderer> anchorChainLeft, anchorChainRight;
    std::vector<Ref<Transform>> anchorPointsLeft, anchorPointsRight;
    Ref<Camera> anchorCamera;
    std::vector<Ref<GameObject>> anchorSplashParticle;
    /// The body renderer: one paintable material per slot, named with Material0 ... Material4.
    Ref<MeshRenderer> bodyColor;
    std::vector<BodyColorComponents> bodyColorComponents;
    std::vector<BodyTextComponents> bodyTextComponents;
    std::vector<Ref<Renderable>> flagRenderer;
    Ref<GameObject> lightsCommon, lightsLow, lightsHigh;
    /// Glowing bridge windows.
    std::vector<Ref<Renderable>> interiorMaterials;
    Ref<ParticleSystem> sparkleParticle;
    float glowMinIntensity = 0;
    float glowMaxIntensity = 1;
    float timeToDisableSparkle = 2;

    // Operations.
    void InitalizeBoat(const std::optional<UpgradeVisual>& upgradeVisual, float minRpm, float maxRpm,
                       QualityLevel qualityLevel);
    /// Follows this engine from now on: its telemetry every late update, its anchor and impacts.
    void Bind(BoatEngine* engine);
    void SetContext(const BoatVisualContext& context) { context_ = context; }
    const BoatVisualContext& Context() const { return context_; }
    /// One update of the model from the ship's state and the controller's context.
    void UpdateVisual(const BoatTelemetry& ship, const BoatVisualContext& context);
    /// Height of the model's waterline above the ship's reference point.
    float WaterlineHeight() const;
    void UpdateVisualUpgrades(const UpgradeVisual& upgradeVisual);
    void PrepareBoatForHarbor(QualityLevel quality);
    void ActivateLights(bool val);
    void Buoyancy();
    void SetAnchorTrigger(AnchorPhase phase);
    void ShowCargo(bool val);
    void ShowSparkleParticle(bool val, const Vector3& pos);
    /// The ship's sounds on the same object, nullptr when it has none.
    BoatVisualSounds* Sounds();
    void BoatHornSound();
    /// Gives the small parts tied to this body material its colour.
    void ColorPlaneSmallComponents(const Material& material);
    void SetInteriorLights(float hour);

    /// Shows the flag on every flag renderer.
    void ShowFlag(FlagsEnum flag);
    /// Writes a lettering entry onto the texts at its position.
    void ShowLettering(const TextBodyProperties& entry);

    // Read-outs for the screens, tests and tools.
    QualityLevel qualityLevel() const { return qualityLevel_; }
    float MaxRpm() const { return maxRpm; }
    int MaxSmokeParticle(size_t i) const { return i < maxSmokeParticle.size() ? maxSmokeParticle[i] : 0; }
    int MaxTrailMainParticle() const { return maxTrailMainParticle; }
    int MaxTrailParticle() const { return maxTrailParticle; }
    int MaxSmokeDamageParticle() const { return maxSmokeDamageParticle; }
    bool SparkleParticleIsActive() const { return sparkleParticleIsActive; }
    float RainVolume() const { return rainVolume; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnAnchor(AnchorPhase phase);
    void OnImpact(const BoatImpact& impact);
    void OnAnchorSplash();
    void ShowSplash(bool show);
    void PlaceTrails();
    void UpdateChain(LineRenderer* chain, const std::vector<Ref<Transform>>& points, bool handled);
    static void Toggle(GameObject* group, bool on);

    Ref<BoatVisualSounds> boatSounds;
    Ref<BoatEngine> engine_;
    BoatVisualContext context_;
    std::vector<int> maxSmokeParticle;
    int maxTrailMainParticle = 0, maxTrailParticle = 0, maxSmokeDamageParticle = 0;
    float maxRpm = 1;
    std::vector<Vector3> chainLeftPositions, chainRightPositions;
    QualityLevel qualityLevel_ = QualityLevel::High;
    float rainVolume = 0;
    bool sparkleParticleIsActive = false;
    float timeElapsedToDisableSparkle = 0;
    SubscriptionId splashSubscription_ = 0;
    bool maximaRemembered_ = false;
};

} // namespace portolan
