/*
 * Moves camera-facing particles on the CPU and rebuilds one dynamic mesh from them for the
 * renderer. Simulate ages and moves the live particles, then turns rate and travelled distance
 * into a whole number of births, which Emit caps and SpawnOne places. PrepareForRender sorts them
 * where blending needs it, drops those too faint or out of view, and writes corners and bounds.
 * Positions stay in the simulation space throughout, so gravity, the eye and the culling centres
 * are converted to match. The playing and stopped flags, clock and emission remainder carry the
 * state from one step to the next.
 */
#include "platform/render/particle_system.h"

#include "platform/render/quality_settings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"

namespace portolan {
namespace {

// Built on the first call, so it exists whenever a system first registers, whatever the order of
// static initialisation.
std::vector<ParticleSystem*>& ParticleRegistry() {
    static std::vector<ParticleSystem*> all;
    return all;
}

constexpr float kGravity = -9.81f;
// Below this alpha the particle shader blends nothing (it discards the pixel).
constexpr float kClearAlpha = 0.004f;

// Equal bounds draw no random number, so making a range constant also shifts the random sequence
// for everything drawn after it.
float Pick(const ParticleRange& r) {
    return r.min == r.max ? r.min : Random::Range(r.min, r.max);
}

} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return ParticleRegistry();
}

// The search keeps a system listed once. Forgetting the last position means that a move made while
// disabled emits nothing through rateOverDistance.
void ParticleSystem::OnEnable() {
    Renderable::OnEnable();
    if (std::find(ParticleRegistry().begin(), ParticleRegistry().end(), this) == ParticleRegistry().end())
        ParticleRegistry().push_back(this);
    hasLastPosition_ = false;
}

void ParticleSystem::OnDisable() {
    Renderable::OnDisable();
    std::erase(ParticleRegistry(), this);
}

// Play also sets started_, so a system played and then stopped by code before Start is not set
// going again by playOnAwake.
void ParticleSystem::Start() {
    if (main.playOnAwake && !started_) Play();
    started_ = true;
}

// Does nothing while already playing. After Stop with particles still alive the clock resumes
// where it was; once they have died, or the duration has run out, it starts from 0.
void ParticleSystem::Play() {
    started_ = true;
    if (!playing_) {
        if (!stopped_) time_ = 0;
        playing_ = true;
        stopped_ = false;
        if (time_ >= main.duration) time_ = 0;
    }
}

void ParticleSystem::Stop() {
    // stopped_ keeps isPlaying true while the remaining particles live; Simulate clears it when
    // the last one is gone.
    if (playing_) stopped_ = true;
    playing_ = false;
    emitAccumulator_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works whether or not the system is playing. Requests beyond maxParticles are dropped, not
// queued, and a zero or negative count or cap emits nothing.
void ParticleSystem::Emit(int count) {
    particles_.reserve(size_t(std::max(0, main.maxParticles)));
    for (int i = 0; i < count && int(particles_.size()) < main.maxParticles; ++i)
        SpawnOne();
}

// Keeps the first maxParticles entries as given. Lifetimes are not clamped here as in SpawnOne, so
// they must be positive: PrepareForRender divides by them.
void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    particles_.assign(particles.begin(), particles.begin() + std::min<ptrdiff_t>(ptrdiff_t(particles.size()),
                                                                                 std::max(0, main.maxParticles)));
}

void ParticleSystem::SpawnOne() {
    Vector3 pos, dir{0, 0, 1};
    if (shape.enabled) {
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
            float a = Random::Range(0.0f, 2.0f * Mathf::PI);
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, and that inner disc holds a quarter of the area.
            float r = shape.radius * std::sqrt(Random::Value());
            pos = {std::cos(a) * r, std::sin(a) * r, 0};
            // Directions fan out with the distance from the axis, up to the cone angle at the rim.
            float spread =
                std::tan(shape.angle * Mathf::Deg2Rad) * (shape.radius > 0 ? r / shape.radius : Random::Value());
            // At 25 degrees the rim leans by tan 25 = 0.466 sideways per unit forward; halfway out
            // it is 0.233, about 13 degrees. With a zero radius the lean is random instead.
            dir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.Normalized();
            break;
        }
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            Vector3 d;
            // Redrawing points outside the unit ball keeps the cube's corners from being favoured;
            // the lower limit avoids normalising a vector of almost no length.
            do
                d = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
            while (d.SqrMagnitude() > 1.0f || d.SqrMagnitude() < 1e-6f);
            if (shape.shapeType == ParticleSystemShapeType::Hemisphere) d.z = std::fabs(d.z);
            dir = d.Normalized();
            const float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
            // The cube root offsets volume growing with the cube of the radius: with thickness 1,
            // a draw of 0.125 lands at half the radius. Thickness 0 puts every point on the
            // surface.
            pos = dir * (shape.radius * (inner + (1.0f - inner) * std::cbrt(Random::Value())));
            break;
        }
        case ParticleSystemShapeType::Box:
            pos = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                   Random::Range(-0.5f, 0.5f) * shape.boxSize.z};
            dir = {0, 0, 1};
            break;
        }
    }
    Particle p;
    // The floor keeps age / lifetime defined when the range yields zero or less.
    p.lifetime = std::max(0.001f, Pick(main.startLifetime));
    float speed = Pick(main.startSpeed);
    p.size = Pick(main.startSize);
    p.color = main.randomStartColor ? Color::Lerp(main.startColor, main.startColor2, Random::Value()) : main.startColor;
    // World particles are fixed in the world at birth and stay behind when the object moves; local
    // ones follow it through GetRenderMatrix.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // A paused step also leaves lastPosition_ alone, so movement during the pause counts towards
    // rateOverDistance in the next real step.
    if (dt <= 0) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Age and move first, so particles born this step start at their emission point.
    Vector3 gravity{0, kGravity * main.gravityModifier, 0};
    // Gravity is a world direction; turned into local axes it still pulls down when the object is
    // tilted.
    if (!world) gravity = transform().InverseTransformDirection(gravity);
    Vector3 extra;
    if (velocityOverLifetime.enabled) {
        extra = velocityOverLifetime.velocity;
        bool extraWorld = velocityOverLifetime.space == ParticleSystemSimulationSpace::World;
        if (extraWorld && !world) extra = transform().InverseTransformDirection(extra);
        if (!extraWorld && world) extra = transform().TransformDirection(extra);
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the one moved in is still aged
            // this step. This changes the order of the particles.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        // `extra` shifts the position without entering the velocity, so it does not build up from
        // step to step as gravity does.
        p.position += (p.velocity + extra) * dt;
        ++i;
    }

    Vector3 here = transform().position();
    // Tracked before the return below, so distance covered while not playing is not emitted in a
    // burst on the next Play.
    float moved = hasLastPosition_ ? Vector3::Distance(here, lastPosition_) : 0.0f;
    lastPosition_ = here;
    hasLastPosition_ = true;

    if (!playing_) {
        if (stopped_ && particles_.empty()) stopped_ = false;
        return;
    }
    time_ += dt;
    if (emission.enabled) {
        emitAccumulator_ +=
            (emission.rateOverTime * dt + emission.rateOverDistance * moved) * QualitySettings::ParticleBudget();
        // The fraction carries over. At 10 per second, dt 0.016 and a budget of 1, each step adds
        // 0.16: the seventh reaches 1.12, emits one and keeps 0.12.
        int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
    }
    if (time_ >= main.duration) {
        // Looping keeps the overshoot, 5.01 of 5 becoming 0.01. Otherwise the clock stays past the
        // end, which makes a later Play start from 0.
        if (main.loop)
            time_ = std::fmod(time_, std::max(main.duration, 1e-3f));
        else
            Stop();
    }
}

Matrix4x4 ParticleSystem::GetRenderMatrix() const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4x4::Identity();
    return transform().localToWorldMatrix();
}

void ParticleSystem::PrepareForRender() {
    // Alpha-blended particles look right only far to near; sort for the main camera.
    const auto& mat = sharedMaterial();
    Camera* cam = Camera::main();
    Vector3 eye;
    if (cam) {
        eye = cam->transform().position();
        // The eye must be in the particles' own space, since the sort and the octagon test measure
        // distances to p.position.
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local) eye = transform().InverseTransformPoint(eye);
    }
    if (cam && mat && mat->shader()->blend() == BlendMode::Alpha && particles_.size() > 1)
        std::sort(particles_.begin(), particles_.end(), [&](const Particle& a, const Particle& b) {
            return (a.position - eye).SqrMagnitude() > (b.position - eye).SqrMagnitude();
        });
    // A particle `size` across at distance d is size / d * pixelsPerUnit pixels on the main camera
    // (local sizes are taken as they are: the particle systems are not scaled).
    float pixelsPerUnit = 0;
    if (cam && renderer.verticalStretch <= 0)
        pixelsPerUnit = float(Camera::ScreenHeight()) / (2 * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad));
    const float octagonSquared = kOctagonPixels * kOctagonPixels;
    // Only particles that some camera sees get corners: rain falls all round the ship, and the
    // drops behind the camera would cost their vertices for nothing. Without a camera all stay.
    renderMatrix = GetRenderMatrix();
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const int layer = gameObject().layer();
    size_t viewCount = 0;
    for (Camera* c : Camera::allCameras()) {
        // The layer range check comes before the shift, which is undefined for a negative count or
        // one above 31.
        if (!c->isActiveAndEnabled() || layer < 0 || layer > 31 || !(c->cullingMask & (1u << layer))) continue;
        if (viewCount == views_.size()) {
            viewCount = 0; // more cameras than kept: cull against none
            break;
        }
        views_[viewCount++] = Frustum::FromClip(c->projectionMatrix() * c->worldToCameraMatrix());
    }
    const float radiusPerSize = 0.5f * std::max(1.0f, renderer.verticalStretch);

    // Four corners per particle (eight for an octagon): the centre in position, the size in
    // normal.x (and a streak's height in normal.y), the corner in uv. The particle shader turns
    // each to face the camera. A particle too faint to leave a mark gets no corners at all.
    const size_t n = particles_.size();
    // Sized for the worst case, eight corners and six triangles per particle, then filled by index
    // and trimmed after the loop.
    mesh_.dynamic = true;
    mesh_.vertices.resize(n * 8);
    mesh_.normals.resize(n * 8);
    mesh_.uv.resize(n * 8);
    mesh_.colors.resize(n * 8);
    mesh_.indices.resize(n * 18);
    static const Vector2 kSquare[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The octagon holds the dot out to 90 % of its radius, where its alpha is under 3 %.
    static const auto kOctagon = [] {
        std::array<Vector2, 8> corners;
        // The sides lie 0.45 from the centre, so the corners lie 0.45 / cos 22.5° = 0.487 out.
        const float reach = 0.5f * 0.9f / std::cos(Mathf::PI / 8);
        for (int k = 0; k < 8; ++k) {
            const float a = Mathf::PI / 8 + float(k) * Mathf::PI / 4;
            corners[size_t(k)] = {0.5f + reach * std::cos(a), 0.5f + reach * std::sin(a)};
        }
        return corners;
    }();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float biggest = 0;
    size_t vertexCount = 0, indexCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        float t = p.age / p.lifetime;
        Color c = colorOverLifetime.enabled ? p.color * colorOverLifetime.color.Evaluate(t) : p.color;
        if (c.a < kClearAlpha) continue;
        float size = p.size * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
        if (viewCount > 0) {
            // The frusta are in world space, so a local centre is transformed first.
            const Vector3 centre = local ? renderMatrix.MultiplyPoint3x4(p.position) : p.position;
            bool seen = false;
            for (size_t v = 0; v < viewCount && !seen; ++v)
                seen = !views_[v].SphereOutside(centre, size * radiusPerSize);
            if (!seen) continue;
        }
        const float across = size * pixelsPerUnit;
        // Squares on both sides avoid a root and a division by zero distance. With 1080 rows and a
        // 60 degree view, pixelsPerUnit is about 935: size 1 covers 94 pixels at distance 10
        // (octagon) and 23 at 40 (square).
        const bool octagon = pixelsPerUnit > 0 && across * across >= octagonSquared * (p.position - eye).SqrMagnitude();
        const Vector2* corners = octagon ? kOctagon.data() : kSquare;
        const uint32_t count = octagon ? 8 : 4, b = uint32_t(vertexCount);
        for (uint32_t k = 0; k < count; ++k) {
            const size_t v = vertexCount + k;
            mesh_.vertices[v] = p.position;
            mesh_.normals[v] = {size, size * renderer.verticalStretch, 0};
            mesh_.uv[v] = corners[k];
            mesh_.colors[v] = c;
        }
        vertexCount += count;
        // A fan from the first corner: a square gives 0-1-2 and 0-2-3, an octagon six triangles.
        for (uint32_t k = 1; k + 1 < count; ++k) {
            mesh_.indices[indexCount++] = b;
            mesh_.indices[indexCount++] = b + k;
            mesh_.indices[indexCount++] = b + k + 1;
        }
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
        biggest = std::max(biggest, size * std::max(1.0f, renderer.verticalStretch));
    }
    // Shrinking keeps the capacity, so the next frame allocates nothing.
    mesh_.vertices.resize(vertexCount);
    mesh_.normals.resize(vertexCount);
    mesh_.uv.resize(vertexCount);
    mesh_.colors.resize(vertexCount);
    mesh_.indices.resize(indexCount);
    mesh_.MarkChanged();
    // Nothing was drawn, so lo and hi still hold their starting extremes and must not become a
    // box. The empty indices also make GetRenderMesh return null.
    if (vertexCount == 0) {
        UpdateBounds(nullptr, renderMatrix);
        return;
    }
    // BoundingBox by hand: the mesh's own would ignore the quads' size.
    UpdateBounds(BoundingBox{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{biggest, biggest, biggest} * 0.5f},
                 renderMatrix);
}

} // namespace portolan
