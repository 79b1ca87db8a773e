#include "platform/render/particle_system.h"

#include "platform/render/quality_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace portolan {
namespace {

std::vector<ParticleSystem*>& ParticleRegistry() {
    static std::vector<ParticleSystem*> all;
    return all;
}

constexpr float kGravity = -9.81f;

float Pick(const ParticleRange& r) {
    return r.min == r.max ? r.min : Random::Range(r.min, r.max);
}

} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return ParticleRegistry();
}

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

void ParticleSystem::Start() {
    if (main.playOnAwake && !started_) Play();
    started_ = true;
}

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
    if (playing_) stopped_ = true;
    playing_ = false;
    emitAccumulator_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    particles_.reserve(size_t(std::max(0, main.maxParticles)));
    for (int i = 0; i < count && int(particles_.size()) < main.maxParticles; ++i)
        SpawnOne();
}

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
            float r = shape.radius * std::sqrt(Random::Value());
            pos = {std::cos(a) * r, std::sin(a) * r, 0};
            // Directions fan out with the distance from the axis, up to the cone angle at the rim.
            float spread =
                std::tan(shape.angle * Mathf::Deg2Rad) * (shape.radius > 0 ? r / shape.radius : Random::Value());
            dir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.Normalized();
            break;
        }
        case ParticleSystemShapeType::Sphere: {
            Vector3 d;
            do
                d = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
            while (d.SqrMagnitude() > 1.0f || d.SqrMagnitude() < 1e-6f);
            dir = d.Normalized();
            const float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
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
    p.lifetime = std::max(0.001f, Pick(main.startLifetime));
    float speed = Pick(main.startSpeed);
    p.size = Pick(main.startSize);
    p.color = main.randomStartColor ? Color::Lerp(main.startColor, main.startColor2, Random::Value()) : main.startColor;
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
    if (dt <= 0) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Age and move first, so particles born this step start at their emission point.
    Vector3 gravity{0, kGravity * main.gravityModifier, 0};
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
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += (p.velocity + extra) * dt;
        ++i;
    }

    Vector3 here = transform().position();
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
        int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
    }
    if (time_ >= main.duration) {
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
    if (mat && mat->shader()->blend() == BlendMode::Alpha && particles_.size() > 1) {
        if (Camera* cam = Camera::main()) {
            Vector3 eye = cam->transform().position();
            if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
                eye = transform().InverseTransformPoint(eye);
            std::sort(particles_.begin(), particles_.end(), [&](const Particle& a, const Particle& b) {
                return (a.position - eye).SqrMagnitude() > (b.position - eye).SqrMagnitude();
            });
        }
    }
    // Four corners per particle: the centre in position, the size in normal.x (and a streak's
    // height in normal.y), the corner in uv. The particle shader turns each quad to the camera.
    const size_t n = particles_.size();
    mesh_.dynamic = true;
    mesh_.vertices.resize(n * 4);
    mesh_.normals.resize(n * 4);
    mesh_.uv.resize(n * 4);
    mesh_.colors.resize(n * 4);
    mesh_.indices.resize(n * 6);
    static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float biggest = 0;
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        float t = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
        Color c = colorOverLifetime.enabled ? p.color * colorOverLifetime.color.Evaluate(t) : p.color;
        for (int k = 0; k < 4; ++k) {
            size_t v = i * 4 + size_t(k);
            mesh_.vertices[v] = p.position;
            mesh_.normals[v] = {size, size * renderer.verticalStretch, 0};
            mesh_.uv[v] = kCorners[k];
            mesh_.colors[v] = c;
        }
        uint32_t b = uint32_t(i * 4);
        uint32_t* idx = &mesh_.indices[i * 6];
        idx[0] = b;
        idx[1] = b + 1;
        idx[2] = b + 2;
        idx[3] = b;
        idx[4] = b + 2;
        idx[5] = b + 3;
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
        biggest = std::max(biggest, size * std::max(1.0f, renderer.verticalStretch));
    }
    mesh_.MarkChanged();
    renderMatrix = GetRenderMatrix();
    if (n == 0) {
        UpdateBounds(nullptr, renderMatrix);
        return;
    }
    // BoundingBox by hand: the mesh's own would ignore the quads' size.
    UpdateBounds(BoundingBox{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{biggest, biggest, biggest} * 0.5f},
                 renderMatrix);
}

} // namespace portolan
