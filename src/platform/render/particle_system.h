#pragma once
#include <array>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/frustum.h"
#include "platform/render/gradient.h"
#include "platform/render/renderable.h"

namespace portolan {

/// A value picked uniformly between min and max for each new particle.
struct ParticleRange {
    float min = 0, max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSystemSimulationSpace { Local, World };
/// Hemisphere: the half of the sphere on the object's +z side (where a cone points).
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Box };

/// Camera-facing particles simulated on the CPU after Update, with the game's random source (so a
/// seeded run repeats exactly). Emission shapes point along the object's +z (cone) or all round.
/// The default material is "Particles/Alpha Blended" with a soft round dot; its "_TintColor" and
/// "_EmisColor" tint every particle.
class ParticleSystem final : public Renderable {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        ParticleRange startLifetime = 5.0f;
        ParticleRange startSpeed = 5.0f;
        ParticleRange startSize = 1.0f;
        Color startColor = Color::White();
        /// When set, each particle's colour is a random blend of startColor and startColor2.
        bool randomStartColor = false;
        Color startColor2 = Color::White();
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;    // particles per second
        float rateOverDistance = 0.0f; // particles per world unit the object moves
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f; // cone half angle, degrees
        float radius = 1.0f; // cone base and sphere radius
        /// Share of the sphere's radius that emits, from its surface inward: 0 the shell only, 1 the whole ball.
        float radiusThickness = 1.0f;
        Vector3 boxSize{1, 1, 1};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        LinearCurve size;
    };
    /// How the quads face the camera: round billboards, or upright streaks (rain) that turn only
    /// about the vertical and are `verticalStretch` times as tall as they are wide.
    struct RendererModule {
        float verticalStretch = 0; // 0: billboards
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        Vector3 velocity;
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    };

    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    VelocityOverLifetimeModule velocityOverLifetime;
    RendererModule renderer;

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    /// Advances by `dt` seconds (the renderer calls it once per frame with the scaled frame time).
    void Simulate(float dt);
    bool isPlaying() const { return playing_ || (!particles_.empty() && stopped_); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Replaces the live particles (at most maxParticles are kept).
    void SetParticles(const std::vector<Particle>& particles);

    const Mesh* GetRenderMesh() const override { return mesh_.indices.empty() ? nullptr : &mesh_; }
    Matrix4x4 GetRenderMatrix() const override;
    void PrepareForRender() override;
    const char* DefaultShaderName() const override { return "Particles/Alpha Blended"; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<ParticleSystem*>& All();

    /// A billboard at least this many pixels across on the main camera is drawn as an octagon
    /// round its dot: a third fewer pixels than the square, losing only the dot's outermost rim,
    /// where it is all but clear. Smaller ones, and streaks, stay squares, whose two triangles cost
    /// less than the pixels an octagon would save.
    static constexpr float kOctagonPixels = 24;

private:
    void SpawnOne();

    std::vector<Particle> particles_;
    Mesh mesh_;
    std::array<Frustum, 4> views_; // the cameras' frusta of the frame being prepared
    bool playing_ = false;
    bool stopped_ = false;
    bool started_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

} // namespace portolan
