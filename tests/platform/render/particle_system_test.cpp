/*
 * Drives particle systems frame by frame and checks both the simulated particles and the mesh
 * built from them. Most expectations are arithmetic on a step of 1/60 second: Frames(60) is one
 * second, so counts follow from rate, lifetime and cap. Settings are written after the component
 * is added but before the first Frames call, so that they apply from the start. The later fixtures
 * add a camera, because sorting, quad shape and culling depend on the view.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "render_fixture.h"

namespace portolan {
namespace {

using testing::RenderTest;

class ParticleTest : public RenderTest {
protected:
    // The system sits on an object of its own and is left to start by itself; tests that want only
    // manual bursts pass a rate of 0.
    ParticleSystem* Make(float rate, float lifetime, int maxParticles) {
        GameObject* go = GameObject::Create("Particles");
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = lifetime;
        ps->main.maxParticles = maxParticles;
        ps->emission.rateOverTime = rate;
        return ps;
    }
};

TEST_F(ParticleTest, RateLifetimeAndCap) {
    ParticleSystem* ps = Make(30, 1.0f, 1000);
    Frames(30); // half a second
    EXPECT_TRUE(ps->isPlaying());
    // 30 per second for half a second gives 15; the tolerance of one allows for a birth falling on
    // either side of a frame boundary.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    Frames(60); // lifetime reached: births and deaths balance at rate × lifetime
    EXPECT_NEAR(ps->particleCount(), 30, 1);

    ParticleSystem* capped = Make(1000, 5.0f, 50);
    Frames(30);
    // 1000 per second would give 500 by now, so the cap is what holds the count at 50. It binds
    // Emit as well.
    EXPECT_EQ(capped->particleCount(), 50);
    capped->Emit(10);
    EXPECT_EQ(capped->particleCount(), 50);
}

TEST_F(ParticleTest, EachQualityPresetEmitsItsShareOfTheRate) {
    // Low, medium, high, and the preset of a machine short of memory between low and medium.
    float share[QualitySettings::kPresetCount];
    for (int level = 0; level < QualitySettings::kPresetCount; ++level) {
        QualitySettings::SetQualityLevel(level);
        share[level] = QualitySettings::ParticleBudget();
        // Made after the level is set, with a lifetime of 10 seconds and room for 1000, so neither
        // deaths nor the cap disturb the count. One second then gives 300 times the preset's
        // share.
        ParticleSystem* ps = Make(300, 10.0f, 1000);
        Frames(60);
        EXPECT_NEAR(ps->particleCount(), 300 * share[level], 2) << "preset " << level;
        // The system is removed and a frame run, so the next preset is measured without it.
        Destroy(&ps->gameObject());
        Frames(1);
    }
    // The level is global state; it goes back to high so that later tests emit at the full rate.
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(share[2], 1.0f) << "high emits everything";
    EXPECT_LT(share[0], share[3]);
    EXPECT_LT(share[3], share[1]);
    EXPECT_LT(share[1], share[2]);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndClearEmpties) {
    ParticleSystem* ps = Make(60, 0.5f, 1000);
    Frames(20);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    // A lifetime of 0.5 second is 30 frames, so one more outlasts even a particle born just before
    // Stop.
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmitBurstWithoutPlayingAndNonLoopingStops) {
    ParticleSystem* ps = Make(0, 2.0f, 100);
    // Has to come before the first frame, or the system would already have started.
    ps->main.playOnAwake = false;
    Frames(1);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    // Two seconds are 120 frames, plus one. The burst ages and dies although the system was never
    // played.
    Frames(121);
    EXPECT_EQ(ps->particleCount(), 0);

    ParticleSystem* once = Make(20, 0.2f, 100);
    once->main.loop = false;
    once->main.duration = 0.5f;
    // Emission ends after 0.5 second, or 30 frames, and the last particle dies 0.2 second, or 12
    // frames, later; 60 frames leave room to spare.
    Frames(60);
    EXPECT_FALSE(once->isEmitting());
    EXPECT_EQ(once->particleCount(), 0);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto run = [&] {
        // Both the engine and the random state are put back, so the second run starts from the
        // same point as the first.
        Engine::Reset();
        Random::InitState(99);
        ParticleSystem* ps = Make(40, 2.0f, 1000);
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->main.startSpeed = {1.0f, 3.0f};
        Frames(45);
        // Positions are copied out because the next run resets the engine that owns the system.
        std::vector<Vector3> positions;
        for (const auto& p : ps->particles())
            positions.push_back(p.position);
        return positions;
    };
    auto a = run();
    auto b = run();
    // Two empty lists would be equal too and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = Make(0, 10.0f, 10);
    ParticleSystem* world = Make(0, 10.0f, 10);
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        // Without speed or shape the particle is born at the emitter and stays put, so any shift
        // in the drawn position comes from the simulation space alone.
        ps->main.startSpeed = 0.0f;
        ps->shape.enabled = false;
        ps->Emit(1);
    }
    local->transform().SetPosition({100, 0, 0});
    world->transform().SetPosition({100, 0, 0});
    Frames(1);
    // Drawn positions: local particles ride along, world ones stay where they were born.
    Vector3 localDrawn = local->renderMatrix.MultiplyPoint3x4(local->particles()[0].position);
    Vector3 worldDrawn = world->renderMatrix.MultiplyPoint3x4(world->particles()[0].position);
    EXPECT_NEAR(localDrawn.x, 100.0f, 1e-4f);
    EXPECT_NEAR(worldDrawn.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, RateOverDistanceFollowsTheEmittersTravel) {
    ParticleSystem* ps = Make(0, 10.0f, 1000);
    ps->emission.rateOverDistance = 2.0f;
    // A frame at rest first: no travel means no particles, and the steps below are measured from
    // here.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    for (int i = 1; i <= 10; ++i) {
        ps->transform().SetPosition({0, 0, float(i)});
        Frames(1);
    }
    EXPECT_EQ(ps->particleCount(), 20) << "two per unit over ten units";
}

TEST_F(ParticleTest, ColourAndSizeOverLifetimeReachTheMesh) {
    ParticleSystem* ps = Make(0, 1.0f, 10);
    ps->main.startSize = 2.0f;
    ps->main.startColor = Color(1, 0, 0, 1);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = {{0, 1}, {1, 3}};
    ps->Emit(1);
    Frames(30); // half its life
    const Mesh* mesh = ps->GetRenderMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 4);
    // The start colour is multiplied by the gradient: alpha is 1 × 0.5 at half life, and green
    // stays 0 × 1 = 0 under a white gradient.
    EXPECT_NEAR(mesh->colors[0].a, 0.5f, 0.03f);
    EXPECT_NEAR(mesh->colors[0].g, 0.0f, 1e-6f);
    // The mesh carries the particle's size in the x of its normals, which here are not surface
    // directions.
    EXPECT_NEAR(mesh->normals[0].x, 2.0f * 2.0f, 0.1f) << "size × curve(0.5) = 2 × 2";
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

class ParticleSortTest : public testing::RenderTest {};

TEST_F(ParticleSortTest, AlphaBlendedParticlesDrawFarToNear) {
    // The camera has to exist before the mesh is built, since the order depends on where it
    // stands.
    MakeCamera({0, 0, -10}, {0, 0, 0});
    ParticleSystem* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Box;
    ps->shape.boxSize = {10, 10, 10};
    ps->Emit(50);
    Frames(2);
    const Mesh* mesh = ps->GetRenderMesh();
    ASSERT_NE(mesh, nullptr);
    Vector3 eye{0, 0, -10};
    // Four vertices make a quad, so q - 4 is the same corner of the quad drawn before. Equal
    // distances are allowed.
    for (size_t q = 4; q < mesh->vertices.size(); q += 4)
        ASSERT_GE((mesh->vertices[q - 4] - eye).SqrMagnitude(), (mesh->vertices[q] - eye).SqrMagnitude());
}

// What the quads look like on the main camera: octagons for big billboards, squares for small
// ones and streaks, nothing for particles too faint to show.
class ParticleQuadTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        MakeCamera({0, 0, -10}, {0, 0, 0});
    }
    // Places a single white particle in world space, so that `at` is its position whatever the
    // emitter does. Its 10 second lifetime keeps age out of the one-frame tests.
    ParticleSystem* One(const Vector3& at, float size, float stretch = 0) {
        ParticleSystem* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ParticleSystem::Particle p;
        p.position = at;
        p.size = size;
        p.lifetime = 10;
        p.color = Color::White();
        ps->SetParticles({p});
        ps->renderer.verticalStretch = stretch;
        return ps;
    }
};

TEST_F(ParticleQuadTest, BigBillboardsAreOctagonsSmallOnesAndStreaksSquares) {
    // 720 px high at 60 degrees: 1 m at 10 m is about 62 px.
    struct Case {
        const char* what;
        Vector3 at;
        float size, stretch;
        int corners;
    } const cases[] = {
        {"near and big", {0, 0, 0}, 1, 0, 8},
        {"a puff far out", {0, 0, 990}, 400, 0, 8},
        {"small", {0, 0, 0}, 0.3f, 0, 4},
        {"big but far", {0, 0, 990}, 20, 0, 4},
        {"a streak however big", {0, 0, 0}, 1, 10, 4},
    };
    // Size on screen decides, not size in the world: 0.3 m at 10 m is about 19 px and 20 m at 1000
    // m about 12, both squares, while 400 m at 1000 m is about 250 px and gets an octagon.
    for (const Case& c : cases) {
        ParticleSystem* ps = One(c.at, c.size, c.stretch);
        Frames(1);
        const Mesh* mesh = ps->GetRenderMesh();
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->vertexCount(), c.corners) << c.what;
        // A convex polygon splits into two triangles fewer than it has corners: 8 corners give 6
        // triangles and 18 indices, 4 corners give 2 and 6.
        EXPECT_EQ(mesh->indices.size(), size_t(c.corners - 2) * 3) << c.what;
        Destroy(&ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleQuadTest, TheOctagonHoldsTheDotOutToNineTenthsOfItsRadius) {
    ParticleSystem* ps = One({0, 0, 0}, 2);
    Frames(1);
    const Mesh* mesh = ps->GetRenderMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 8);
    const Vector2 centre{0.5f, 0.5f};
    float innermost = 1, outermost = 0;
    // Relies on the corners lying in ring order; the modulo closes the ring from the last corner
    // back to the first.
    for (int k = 0; k < 8; ++k) {
        const Vector2 a = mesh->uv[size_t(k)], b = mesh->uv[size_t((k + 1) % 8)];
        // Distance from the centre to the edge's line, and to the corner.
        const Vector2 edge = (b - a).Normalized();
        const Vector2 toA = a - centre;
        // With an edge of unit length the cross product is the distance from the centre to the
        // edge's line. At 0.45 a regular octagon has its corners at 0.45 / cos(22.5°), about
        // 0.487, just inside the dot's 0.5.
        innermost = std::min(innermost, std::fabs(toA.x * edge.y - toA.y * edge.x));
        outermost = std::max(outermost, toA.Magnitude());
    }
    EXPECT_NEAR(innermost, 0.45f, 1e-4f) << "the dot's radius is half the square";
    EXPECT_LT(outermost, 0.5f) << "no corner reaches past the dot";
}

TEST_F(ParticleQuadTest, ParticlesFadedOutGetNoQuads) {
    ParticleSystem* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 0.1f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = {{0, Color::White()}, {0.5f, Color(1, 1, 1, 0)}, {1, Color(1, 1, 1, 0)}};
    ps->Emit(5);
    Frames(6);
    ASSERT_NE(ps->GetRenderMesh(), nullptr);
    // After 0.1 second alpha is still about 0.8, and 0.1 m at 10 m is only some 6 px, so each of
    // the five gets a square.
    EXPECT_EQ(ps->GetRenderMesh()->vertexCount(), 5 * 4);
    Frames(30); // past the middle of their lives: clear, though still alive
    EXPECT_EQ(ps->particleCount(), 5);
    // At 36 frames, 0.6 of their life, the particles are still simulated, but with nothing to draw
    // the mesh is null rather than empty.
    EXPECT_EQ(ps->GetRenderMesh(), nullptr);
}

TEST_F(ParticleQuadTest, OnlyParticlesACameraSeesGetQuads) {
    // The camera at z = -10 looks along +z.
    ParticleSystem* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    std::vector<ParticleSystem::Particle> placed(3);
    placed[0].position = {0, 0, 20};  // in front
    placed[1].position = {0, 0, -40}; // behind
    placed[2].position = {200, 0, 0}; // far off to the side
    for (auto& p : placed) {
        p.size = 0.1f;
        p.lifetime = 10;
    }
    ps->SetParticles(placed);
    Frames(1);
    ASSERT_NE(ps->GetRenderMesh(), nullptr);
    // Only the particle in front gets a quad, a small one of four corners.
    EXPECT_EQ(ps->GetRenderMesh()->vertexCount(), 4);
    EXPECT_NEAR(ps->boundsCenter().z, 20, 0.01f) << "bounds round what is drawn";

    // A big one reaching into the view from just outside it is kept.
    placed[1].position = {0, 0, -12};
    // The centre is 2 m behind the camera, but half its size is 5 m, so it reaches forward to z =
    // -7. Being large on screen it gets eight corners besides the first one's four.
    placed[1].size = 10;
    ps->SetParticles(placed);
    Frames(1);
    EXPECT_EQ(ps->GetRenderMesh()->vertexCount(), 4 + 8);

    // A second camera looking back sees the ones behind.
    placed[1].size = 0.1f;
    placed[1].position = {0, 0, -40};
    ps->SetParticles(placed);
    // It stands where the first camera does but faces the other way. One mesh serves both views:
    // four corners for the particle in front, four for the one behind, and still none for the one
    // off to the side.
    MakeCamera({0, 0, -10}, {0, 0, -20}, "Back");
    Frames(1);
    EXPECT_EQ(ps->GetRenderMesh()->vertexCount(), 8);

    // Out of every view, the system draws nothing at all.
    ps->transform().SetPosition({0, 0, 0});
    ps->SetParticles({placed[2]});
    Frames(1);
    EXPECT_EQ(ps->GetRenderMesh(), nullptr);
}

TEST_F(ParticleQuadTest, AHemisphereEmitsOnlyOnItsFrontSide) {
    ParticleSystem* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    ps->shape.radius = 10;
    ps->Emit(200);
    // Starting beyond any possible position lets the first particle set both limits.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : ps->particles()) {
        lowest = std::min(lowest, p.position.z);
        highest = std::max(highest, p.position.z);
        // The emitter is at the origin of these positions, so a positive product with the velocity
        // means moving away from it.
        EXPECT_GT(Vector3::Dot(p.velocity, p.position), 0) << "moving outward";
    }
    // The front is +z. No frame has run, so these are positions at birth; reaching past 5 of the
    // radius of 10 shows that the particles are really spread out.
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(highest, 5.0f);
}

} // namespace
} // namespace portolan
