/*
 * Turns the state of a sailing boat into what the player sees and hears on its model.
 * InitalizeBoat sets up a voyage: it applies the saved look, remembers the authored particle
 * maxima and starts with smoke and wake at zero, while PrepareBoatForHarbor sets up a still boat
 * instead. Bind connects an engine, whose anchor and impact events are handled as they come; its
 * telemetry is read in LateUpdate, which feeds UpdateVisual while the context says the boat is
 * sailing. UpdateVisual then scales the remembered maxima by engine speed and lost life, so those
 * maxima must be read before anything is zeroed. Sounds go through an optional companion
 * component, and absent model parts are mostly skipped.
 */
#include "harbor/boat_visual.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/units.h"
#include "environment/day_night.h"
#include "harbor/flag_textures.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_engine.h"
#include "ship/damage_manager.h"

namespace portolan {

namespace {

// A missing system counts as 0, so a model without that effect needs no special case when its
// maxima are remembered or scaled.
int MaxOf(const Ref<ParticleSystem>& system) {
    return system ? system->main.maxParticles : 0;
}

void SetMax(const Ref<ParticleSystem>& system, int value) {
    if (system) system->main.maxParticles = value < 0 ? 0 : value;
}

void SetActive(const Ref<ParticleSystem>& system, bool active) {
    if (system) system->gameObject().SetActive(active);
}

Color ToColor(const CustomColor& c) {
    return Color(c.r, c.g, c.b, c.a);
}

} // namespace

// The component is looked up on first use and then kept. While none is found the lookup is
// repeated on each call and the result is null, which is why callers test it.
BoatVisualSounds* BoatVisual::Sounds() {
    if (!boatSounds) boatSounds = gameObject().GetComponent<BoatVisualSounds>();
    return boatSounds.Get();
}

// ---- set-up ---------------------------------------------------------------------------------

void BoatVisual::InitalizeBoat(const std::optional<UpgradeVisual>& upgradeVisual, float minRpm, float maxRpmValue,
                               QualityLevel quality) {
    if (upgradeVisual) UpdateVisualUpgrades(*upgradeVisual);
    // The splash event belongs to the class, not to this boat, so it outlives the boat. A non-zero
    // handle means already subscribed; without the test a second set-up would play each splash
    // twice.
    if (!splashSubscription_)
        splashSubscription_ = AnchorAnimationTrigger::onAnchorSplash.Subscribe([this] { OnAnchorSplash(); }, Id());
    ShowSplash(false);
    PlaceTrails();
    // UpdateVisual divides by maxRpm, so zero or a negative value is replaced by 1.
    maxRpm = maxRpmValue > 0 ? maxRpmValue : 1;
    if (anchorCamera) anchorCamera->SetEnabled(false);
    qualityLevel_ = quality;
    // The authored maxima are read once: a second set-up must not remember the zeros set below.
    if (!maximaRemembered_) {
        maxSmokeParticle.clear();
        // A null entry still adds a 0, which keeps index i the same in both smoke lists.
        for (auto& smoke : smokeParticleSystem)
            maxSmokeParticle.push_back(MaxOf(smoke));
        maxTrailMainParticle = MaxOf(trailMainParticleSystem);
        maxTrailParticle = MaxOf(trailParticleSystem);
        maxSmokeDamageParticle = MaxOf(smokeDamageParticleSystem);
        maximaRemembered_ = true;
    }
    for (auto& smoke : smokeParticleSystem)
        SetMax(smoke, 0);
    transform().SetLocalPosition(Vector3::Zero());
    SetMax(trailMainParticleSystem, 0);
    SetMax(trailParticleSystem, 0);
    SetMax(smokeDamageParticleSystem, 0);
    ShowCargo(false);
    if (BoatVisualSounds* sounds = Sounds()) sounds->Initialize(minRpm, maxRpm);
    Toggle(lightsHigh.Get(), false);
    Toggle(lightsLow.Get(), false);
    ShowSparkleParticle(false, Vector3::Zero());
}

void BoatVisual::PrepareBoatForHarbor(QualityLevel quality) {
    qualityLevel_ = quality;
    if (anchorCamera) anchorCamera->SetEnabled(false);
    ShowSplash(false);
    for (auto& smoke : smokeParticleSystem)
        SetActive(smoke, false);
    SetActive(smokeDamageParticleSystem, false);
    ShowCargo(false);
    ActivateLights(false);
    PlaceTrails();
}

void BoatVisual::PlaceTrails() {
    // The trails sit half a unit above the waterline anchor, or at 0.5 when the model has none.
    // The height is set outright, not added, so repeated set-ups do not lift them further.
    const float y = (instinatiatePosition ? instinatiatePosition->localPosition().y : 0.0f) + 0.5f;
    for (ParticleSystem* trail : {trailMainParticleSystem.Get(), trailParticleSystem.Get()}) {
        if (!trail) continue;
        Vector3 p = trail->transform().localPosition();
        trail->transform().SetLocalPosition(Vector3(p.x, y, p.z));
    }
}

float BoatVisual::WaterlineHeight() const {
    // The instantiation anchor marks the waterline.
    return instinatiatePosition ? instinatiatePosition->localPosition().y * transform().localScale().y : 0.0f;
}

void BoatVisual::Bind(BoatEngine* engine) {
    // Binding the same engine again does nothing, so its handlers are not subscribed a second
    // time.
    if (!engine || engine_.Get() == engine) return;
    engine_ = engine;
    engine->onAnchor.Subscribe([this](AnchorPhase phase) { OnAnchor(phase); }, Id());
    engine->onImpact.Subscribe([this](const BoatImpact& impact) { OnImpact(impact); }, Id());
}

void BoatVisual::OnAnchor(AnchorPhase phase) {
    SetAnchorTrigger(phase);
    // The anchor camera comes on with the drop; both set-up methods switch it off.
    if (phase == AnchorPhase::Drop && anchorCamera) anchorCamera->SetEnabled(true);
}

void BoatVisual::OnImpact(const BoatImpact& impact) {
    // Sparks for ships and port structures; the sparkle also plays the hit and alarm sounds.
    if (impact.kind != ImpactKind::Land && impact.hasPoint) ShowSparkleParticle(true, impact.point);
}

void BoatVisual::LateUpdate() {
    if (BoatEngine* engine = engine_.Get(); engine && context_.sailing) UpdateVisual(engine->Telemetry(), context_);
}

void BoatVisual::OnDestroy() {
    if (splashSubscription_) AnchorAnimationTrigger::onAnchorSplash.Unsubscribe(splashSubscription_);
    splashSubscription_ = 0;
}

// ---- the saved look -------------------------------------------------------------------------

void BoatVisual::UpdateVisualUpgrades(const UpgradeVisual& look) {
    if (bodyColor) {
        auto& materials = bodyColor->materials();
        if (look.bodyColor.size() > materials.size())
            Log::Warning("BoatVisual: the saved look has " + std::to_string(look.bodyColor.size()) + " colours for " +
                         std::to_string(materials.size()) + " body materials; the rest are ignored.");
        // Saved colours match body materials by position, and each coloured material then passes
        // its colour on to the small parts of its group.
        for (size_t i = 0; i < look.bodyColor.size() && i < materials.size(); ++i) {
            materials[i]->SetColor(ToColor(look.bodyColor[i]));
            ColorPlaneSmallComponents(*materials[i]);
        }
    }
    ShowFlag(look.currentFlag);
    for (const TextBodyProperties& entry : look.textBody)
        ShowLettering(entry);
}

void BoatVisual::ColorPlaneSmallComponents(const Material& material) {
    for (const BodyColorComponents& group : bodyColorComponents) {
        std::string_view tag = ToString(group.type);
        // A group belongs to a material when its tag occurs anywhere in the material's name. An
        // empty tag would be found in every name, so it is skipped.
        if (tag.empty() || material.name().find(tag) == std::string::npos) continue;
        for (const Ref<Renderable>& part : group.components)
            if (part)
                for (auto& m : part->materials())
                    m->SetColor(material.color());
        return; // the first matching group only
    }
}

void BoatVisual::ShowFlag(FlagsEnum flag) {
    auto texture = FlagTextures::Load(FlagTextures::PathOf(flag));
    for (const Ref<Renderable>& flagPart : flagRenderer)
        if (flagPart) flagPart->material().SetMainTexture(texture);
}

void BoatVisual::ShowLettering(const TextBodyProperties& entry) {
    // An empty saved word keeps the model's own name on the hull.
    for (const BodyTextComponents& group : bodyTextComponents) {
        if (group.textPosition != entry.textPosition) continue;
        for (const Ref<TextMesh>& text : group.texts) {
            if (!text) continue;
            if (!entry.word.empty()) text->text = entry.word;
            const CustomColor& c = entry.colorWord;
            // Colours of this record may be stored as bytes (255s); read them as such.
            const float scale = (c.r > 1 || c.g > 1 || c.b > 1 || c.a > 1) ? 1.0f / 255.0f : 1.0f;
            // Zero alpha leaves the model's own text colour. One channel above 1 makes the whole
            // record bytes, so 255, 51, 0, 255 becomes 1, 0.2, 0, 1.
            if (c.a > 0) text->color = Color(c.r * scale, c.g * scale, c.b * scale, c.a * scale);
        }
        return;
    }
}

// ---- every frame while sailing ---------------------------------------------------------------

void BoatVisual::UpdateVisual(const BoatTelemetry& ship, const BoatVisualContext& context) {
    // The fastest of the three engines counts, whichever way it turns, so manoeuvring on a
    // thruster alone still makes smoke and wake.
    const float rpm = std::max({std::fabs(ship.mainRpm), std::fabs(ship.frontRpm), std::fabs(ship.backRpm)});
    // Despite its name this is the life left: high means intact, and the damage smoke below grows
    // as it falls.
    const float damage = ship.life;
    const bool updateAnchor = ship.anchorUpdating;
    // The boat stops bobbing while the anchor is being handled. Buoyancy reads the rainVolume
    // member before the next line renews it, so it works with the value of the previous update.
    if (!updateAnchor) Buoyancy();
    rainVolume = context.rainVolume;
    if (BoatVisualSounds* sounds = Sounds())
        sounds->UpdateSounds(rpm, context.isInteriorCamera, context.distanceToClosestPort, rainVolume);

    // Particle maxima: the systems live all voyage; only their ceilings move.
    const DamageManager* damageManager = DamageManager::Instance();
    // Without a damage manager full life is taken as 100. With 75 of 100 left and an authored
    // maximum of 200, the damage smoke may have 50 particles.
    const float maxLife = damageManager ? damageManager->MaxLife() : 100.0f;
    if (damage >= maxLife)
        SetMax(smokeDamageParticleSystem, 0);
    else
        SetMax(smokeDamageParticleSystem, int(float(maxSmokeDamageParticle) * (1.0f - damage / maxLife)));
    if (rpm != 0) {
        // The share of full speed scales each remembered maximum, not the current one, so the
        // ceilings recover when the engine speeds up. At 300 of 1200 rpm a maximum of 80 becomes
        // 20.
        const float r = std::fabs(rpm) / maxRpm;
        for (size_t i = 0; i < smokeParticleSystem.size(); ++i)
            SetMax(smokeParticleSystem[i], int(float(MaxSmokeParticle(i)) * r));
        SetMax(trailMainParticleSystem, int(float(maxTrailMainParticle) * r));
        SetMax(trailParticleSystem, int(float(maxTrailParticle) * r));
    } else {
        for (auto& smoke : smokeParticleSystem)
            SetMax(smoke, 0);
        SetMax(trailMainParticleSystem, 0);
        SetMax(trailParticleSystem, 0);
    }

    UpdateChain(anchorChainLeft.Get(), anchorPointsLeft, updateAnchor);
    UpdateChain(anchorChainRight.Get(), anchorPointsRight, updateAnchor);

    // Full steering turns the wheel one and a half times: 1 gives 540 degrees and -0.5 gives -270.
    if (steeringWheel) steeringWheel->SetLocalEulerAngles(Vector3(0, 0, ship.steering * 360.0f * 1.5f));
    ActivateLights(ship.lightsOn);
    // Scraping near land above 1 km/h.
    if (BoatVisualSounds* sounds = Sounds())
        sounds->DamageShallowWaterSound(units::MsToKmh(ship.speedMs) > 1 && !ship.inCollision);
    if (context.isInteriorCamera) SetInteriorLights(context.hour);

    if (sparkleParticleIsActive) {
        timeElapsedToDisableSparkle += Time::DeltaTime();
        // A hair of slack so that 2 s of short frames make 2 s despite float sums.
        if (timeElapsedToDisableSparkle >= timeToDisableSparkle - 1e-4f) {
            timeElapsedToDisableSparkle = 0;
            // Hiding the sparks this way also passes false to the hit and alarm sounds, so they
            // follow the same timer.
            ShowSparkleParticle(false, Vector3::Zero());
        }
    }
}

void BoatVisual::UpdateChain(LineRenderer* chain, const std::vector<Ref<Transform>>& points, bool handled) {
    if (!chain) return;
    if (handled && !points.empty()) {
        // Each chain has its own position buffer, chosen by comparing pointers. Clearing keeps its
        // capacity, so following the moving points does not allocate each frame.
        std::vector<Vector3>& positions = chain == anchorChainLeft.Get() ? chainLeftPositions : chainRightPositions;
        positions.clear();
        for (const Ref<Transform>& p : points)
            if (p) positions.push_back(p->position());
        chain->SetPositions(positions);
    } else if (chain->positionCount() > 0) {
        // An empty line draws nothing. The count is tested first so that an idle chain is cleared
        // once and then left alone.
        chain->SetPositionCount(0);
    }
}

void BoatVisual::Toggle(GameObject* group, bool on) {
    // ActivateLights runs every sailing frame, so the group is touched only when its state really
    // changes.
    if (group && group->activeSelf() != on) group->SetActive(on);
}

void BoatVisual::ActivateLights(bool val) {
    // One of the two light sets follows val and the other is forced off, so a change of quality
    // cannot leave both burning. The common lights follow val at either quality.
    if (qualityLevel_ == QualityLevel::Low) {
        Toggle(lightsLow.Get(), val);
        Toggle(lightsHigh.Get(), false);
    } else {
        Toggle(lightsHigh.Get(), val);
        Toggle(lightsLow.Get(), false);
    }
    Toggle(lightsCommon.Get(), val);
}

void BoatVisual::SetInteriorLights(float hour) {
    if (interiorMaterials.empty() || !interiorMaterials.front()) return;
    // The first window stands for the rest: its emission tells whether the switch has already been
    // made, and the others are written only when it changes.
    const float emission = interiorMaterials.front()->material().GetFloat("_Emission");
    const bool night = IsNightHour(hour);
    float target;
    // The exact comparison works because the values written here are the same two fields. An
    // emission equal to neither is left as it is.
    if (night && emission == glowMinIntensity)
        target = glowMaxIntensity;
    else if (!night && emission == glowMaxIntensity)
        target = glowMinIntensity;
    else
        return;
    for (const Ref<Renderable>& window : interiorMaterials)
        if (window)
            for (auto& m : window->materials())
                m->SetFloat("_Emission", target);
}

void BoatVisual::Buoyancy() {
    if (!boatGraphic) return;
    const float s = float(std::sin(Time::TimeSinceStart()));
    const float v = rainVolume;
    Vector3 p = boatGraphic->localPosition();
    // Rain shrinks the divisor and so enlarges the swing: about 0.14 units either way when dry,
    // 1.11 at full rain. With v from 0 to 1 neither this divisor nor the tilt's falls below 0.9.
    boatGraphic->SetLocalPosition(Vector3(p.x, s / (7 - 6.1f * v), p.z));
    const float heading = boatGraphic->localEulerAngles().y;
    const float tilt = s / (3 - 2.1f * v);
    // Pitch and roll share one angle with opposite signs, a third of a degree at most when dry.
    // The heading is read back and kept.
    boatGraphic->SetLocalEulerAngles(Vector3(-tilt, heading, tilt));
}

// ---- anchor, cargo, sparks, horn ------------------------------------------------------------

void BoatVisual::SetAnchorTrigger(AnchorPhase phase) {
    // The phase's text is the trigger name, so the animator's triggers must be spelled as ToString
    // gives them.
    if (anchorAnimator) anchorAnimator->SetTrigger(std::string(ToString(phase)));
    const bool dropping = phase == AnchorPhase::Drop;
    if (dropping) {
        if (BoatVisualSounds* sounds = Sounds()) sounds->AnchorChainSound();
    } else {
        // A drop does not show the splash here; that waits for the splash event. Other phases hide
        // whatever is left of it.
        ShowSplash(false);
    }
    // Wake and side spray are hidden during the drop and return with the next phase.
    SetActive(trailMainParticleSystem, !dropping);
    SetActive(trailParticleSystem, !dropping);
    for (auto& spray : sideParticles)
        SetActive(spray, !dropping);
}

void BoatVisual::OnAnchorSplash() {
    if (BoatVisualSounds* sounds = Sounds()) sounds->AnchorSplashSound();
    ShowSplash(true);
}

void BoatVisual::ShowSplash(bool show) {
    for (const Ref<GameObject>& splash : anchorSplashParticle)
        if (splash) {
            splash->SetActive(show);
            if (show)
                if (auto* ps = splash->GetComponent<ParticleSystem>()) {
                    // Old particles are removed first so that each splash starts from the
                    // beginning, and the object must be active before it plays.
                    ps->Clear();
                    ps->Play();
                }
        }
}

void BoatVisual::ShowCargo(bool val) {
    if (cargoObject) cargoObject->SetActive(val);
}

void BoatVisual::ShowSparkleParticle(bool val, const Vector3& pos) {
    if (!val) {
        if (sparkleParticle) sparkleParticle->gameObject().SetActive(false);
        // A hit while sparks are already showing neither moves them nor restarts their time, but
        // the sounds below are still called.
        sparkleParticleIsActive = false;
    } else if (!sparkleParticleIsActive) {
        if (sparkleParticle) {
            sparkleParticle->transform().SetPosition(pos);
            sparkleParticle->gameObject().SetActive(true);
            sparkleParticle->Play();
        }
        // The flag is set even when the model has no spark particles, because the timer in
        // UpdateVisual needs it to end the sounds.
        sparkleParticleIsActive = true;
        timeElapsedToDisableSparkle = 0;
    }
    if (BoatVisualSounds* sounds = Sounds()) {
        sounds->DamageHitSound(val);
        sounds->DamageHitAlarmSound(val);
    }
}

void BoatVisual::BoatHornSound() {
    if (BoatVisualSounds* sounds = Sounds()) sounds->HornSound();
}

} // namespace portolan
