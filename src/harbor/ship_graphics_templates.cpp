/*
 * Builds a ship's visible model and its camera rigs in code from the ship's design data, and
 * registers those builders as resource templates under path names. A graphics build first fills
 * the meshes and a layout of key points, then turns them into renderers, lights, an animated
 * anchor, flags, lettering, particles and camera mounts. The layout has to be complete before
 * those later steps, because they place things by it. Parts that must be reached afterwards are
 * recorded in the BoatVisual on the root. Fixed-look materials are shared between ships, while
 * painted ones are created per build, and each build also stores the model's triangle count.
 */
#include "harbor/ship_graphics_templates.h"

#include <array>
#include <cmath>
#include <memory>

#include "audio/boat_sounds.h"
#include "cameras/drop_camera.h"
#include "cameras/exterior_camera.h"
#include "cameras/exterior_deck_camera.h"
#include "cameras/exterior_fixed_camera.h"
#include "cameras/interior_camera.h"
#include "cameras/look_at_camera.h"
#include "common/render_layers.h"
#include "harbor/boat_visual.h"
#include "harbor/flag_textures.h"
#include "harbor/ship_models/ship_design.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_engine.h"
#include "ship/ship_engine_templates.h"

namespace portolan {

namespace {

// Indexed by int(BoatName). An entry stays 0 until BuildShipGraphics has run for that ship, and a
// repeated build overwrites it rather than adding to it.
std::array<int, kShipCount> g_triangles{};

// ---- shared look ------------------------------------------------------------------------------

std::shared_ptr<Texture> SoftDot() {
    // The static lambda draws the texture on the first call; later calls return the same one.
    static std::shared_ptr<Texture> dot = [] {
        constexpr int N = 32;
        std::vector<uint8_t> px(N * N * 4);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Maps the pixel's centre to -1…1 on both axes: column 0 gives -0.969 and column
                // 31 gives 0.969, so the dot is symmetric about the middle of the texture.
                float dx = (float(x) + 0.5f) / N * 2 - 1, dy = (float(y) + 0.5f) / N * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // The corners lie about 1.37 from the centre, where 1 - r is negative. Without the
                // clamp, the squaring below would turn that into a positive alpha and leave faint
                // corners.
                float a = Mathf::Clamp01(1 - r);
                // Squaring makes the edge soft: halfway out the alpha is 0.25 instead of 0.5.
                a = a * a;
                size_t i = size_t(y * N + x) * 4;
                // The colour is white throughout and the shape lies in the alpha alone, so the
                // tint can come from the material or the particles.
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = uint8_t(a * 255);
            }
        auto t = Texture::FromPixels(N, N, px.data());
        t->SetName("SoftDot");
        t->wrap = Texture::Wrap::Clamp;
        return t;
    }();
    return dot;
}

// Makes a new material on every call; the sharing comes from the single SharedMaterials instance
// that holds the results.
std::shared_ptr<Material> Shared(const char* name, const char* shader, const Color& color, bool dotTexture = false) {
    auto m = Material::Create(shader);
    m->SetName(name);
    m->SetColor(color);
    if (dotTexture) m->SetMainTexture(SoftDot());
    return m;
}

// One set serves every ship built here, so changing a colour or texture on one of these changes it
// on all of them. Anything that must differ between ships needs a material of its own, as the body
// paint has.
struct SharedMaterials {
    std::shared_ptr<Material> details = Shared("ShipDetails", "Portolan/Lit", Color::White());
    std::shared_ptr<Material> cargo = Shared("ShipCargo", "Portolan/Lit", Color::White());
    std::shared_ptr<Material> anchor = Shared("ShipAnchor", "Portolan/Lit", Color(0.18f, 0.18f, 0.2f));
    std::shared_ptr<Material> bulbs = Shared("NavigationBulbs", "Portolan/Unlit", Color::White());
    std::shared_ptr<Material> halo = Shared("NavigationHalo", "Portolan/Additive", Color::White(), true);
    std::shared_ptr<Material> sparks = Shared("Sparks", "Particles/Additive", Color(1, 0.75f, 0.3f), true);
    std::shared_ptr<Material> wheel = Shared("SteeringWheel", "Portolan/Lit", Color(0.45f, 0.28f, 0.15f));
};

// A function-local static, so the materials are created when the first ship asks for them and not
// during static initialisation of the program.
const SharedMaterials& Materials() {
    static SharedMaterials m;
    return m;
}

// Position and angles are relative to the parent, which must therefore be the node whose space the
// caller computed them in.
GameObject* Node(const char* name, Transform* parent, const Vector3& local = {}, const Vector3& euler = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

// Takes one material per submesh, in submesh order: the body passes five, the other callers one.
MeshRenderer* Draw(GameObject* go, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return r;
}

// Returns null for an empty mesh and creates no node. Callers have to test the result or pass it
// to OnLayer, which accepts null.
MeshRenderer* Part(const char* name, Transform* parent, const MeshBuilder& b, std::shared_ptr<Material> material) {
    if (b.TriangleCount() == 0) return nullptr;
    return Draw(Node(name, parent), b.Build(name), {std::move(material)});
}

/// Puts a part on a render layer, so the cameras stop drawing it at that layer's distance.
void OnLayer(Component* part, int layer) {
    if (part) part->gameObject().SetLayer(layer);
}

// ---- particles --------------------------------------------------------------------------------

ParticleSystem* Particles(const char* name, Transform* parent, const Vector3& local, const Vector3& euler) {
    GameObject* go = Node(name, parent, local, euler);
    auto* ps = go->AddComponent<ParticleSystem>();
    // In world space the particles stay where they were emitted while the ship sails on, which is
    // what turns smoke and wake into a trail.
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    return ps;
}

// Fades opacity in two stretches and scales the size from 1 to grow over a particle's life. The
// wake, starting at alpha 0.75, is at 0.45 after 60% of its life and at 0 at the end.
void Fade(ParticleSystem* ps, const Color& c, float grow) {
    ps->colorOverLifetime.enabled = true;
    // Keeps the colour and clears just the alpha, so the particle does not drift towards black
    // while it disappears.
    Color clear = c;
    clear.a = 0;
    ps->colorOverLifetime.color = {{0, c}, {0.6f, Color(c.r, c.g, c.b, c.a * 0.6f)}, {1, clear}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = {{0, 1}, {1, grow}};
}

// ---- lights -----------------------------------------------------------------------------------

struct Lamp {
    // In the space of the BoatGraphic node, since the bulbs and halos are built into meshes that
    // hang there without an offset.
    Vector3 position;
    Color color;
};

// Three crossed quads: a glow that reads from every side without turning to the camera.
void Halo(MeshBuilder& b, const Vector3& c, float size, const Color& color) {
    // size is the full edge of the glow. Each of the three planes is added twice with opposite
    // normals, six quads in total, so it has a front face towards either side.
    float h = size * 0.5f;
    b.Quad(0, c + Vector3(-h, -h, 0), c + Vector3(-h, h, 0), c + Vector3(h, h, 0), c + Vector3(h, -h, 0), color,
           Vector3::Forward());
    b.Quad(0, c + Vector3(-h, -h, 0), c + Vector3(-h, h, 0), c + Vector3(h, h, 0), c + Vector3(h, -h, 0), color,
           Vector3::Back());
    b.Quad(0, c + Vector3(0, -h, -h), c + Vector3(0, h, -h), c + Vector3(0, h, h), c + Vector3(0, -h, h), color,
           Vector3::Right());
    b.Quad(0, c + Vector3(0, -h, -h), c + Vector3(0, h, -h), c + Vector3(0, h, h), c + Vector3(0, -h, h), color,
           Vector3::Left());
    b.Quad(0, c + Vector3(-h, 0, -h), c + Vector3(-h, 0, h), c + Vector3(h, 0, h), c + Vector3(h, 0, -h), color,
           Vector3::Up());
    b.Quad(0, c + Vector3(-h, 0, -h), c + Vector3(-h, 0, h), c + Vector3(h, 0, h), c + Vector3(h, 0, -h), color,
           Vector3::Down());
}

// Sorts the lights into three switchable groups: bulbs, small halos and large halos. The
// navigation lamps appear in all three; the deck lights get a bulb and a large halo but no small
// one.
void BuildLights(BoatVisual& visual, Transform* graphic, const ShipDesign& d, const ShipLayout& layout) {
    const float L = d.length, B = d.beam;
    const float wingY = layout.bridgeFloor.y + 0.8f, wingZ = layout.bridgeFrontZ - 1.5f;
    // Hull fractions run from 0 at the stern to 1 at the bow, so 0 here is the deck height at the
    // stern.
    const float sternY = DeckHeightAt(d, 0) + 3;
    std::vector<Lamp> lamps = {
        {layout.mastTop, Color(1, 0.97f, 0.85f)},
        {Vector3(-B * 0.5f - 0.6f, wingY, wingZ), Color(1, 0.1f, 0.08f)},                           // port, red
        {Vector3(B * 0.5f + 0.6f, wingY, wingZ), Color(0.1f, 1, 0.3f)},                             // starboard, green
        {Vector3(0, sternY, -L * 0.5f + 0.5f), Color(1, 0.97f, 0.85f)},                             // stern
        {Vector3(0, DeckHeightAt(d, 0.96f) + 9, L * 0.5f - L * 0.06f - 4), Color(1, 0.97f, 0.85f)}, // foremast
    };
    MeshBuilder bulbs, low, high;
    for (const Lamp& l : lamps) {
        // The sizes grow with the ship above a minimum that keeps lamps visible on short hulls. At
        // length 300 the bulb is 0.75, the low halo 3.6 and the high halo 7.5; the bulb's minimum
        // of 0.35 applies up to length 140.
        bulbs.Ball(0, l.position, std::max(0.35f, L * 0.0025f), l.color);
        Halo(low, l.position, std::max(2.0f, L * 0.012f), l.color * 0.8f);
        Halo(high, l.position, std::max(4.0f, L * 0.025f), l.color * 0.9f);
    }
    for (const Vector3& p : layout.deckLights) {
        bulbs.Ball(0, p, 0.3f, Color(1, 0.9f, 0.7f));
        Halo(high, p, std::max(5.0f, B * 0.4f), Color(0.6f, 0.5f, 0.35f));
    }
    GameObject* common = Node("LightsCommon", graphic);
    OnLayer(Part("NavigationBulbs", &common->transform(), bulbs, Materials().bulbs),
            RenderLayers::NonReflected(PropSize::Medium));
    GameObject* lowGroup = Node("LightsLow", graphic);
    OnLayer(Part("Halos", &lowGroup->transform(), low, Materials().halo), RenderLayers::NonReflected(PropSize::Large));
    GameObject* highGroup = Node("LightsHigh", graphic);
    OnLayer(Part("Halos", &highGroup->transform(), high, Materials().halo),
            RenderLayers::NonReflected(PropSize::Large));
    // The masthead light also gets a glare that always faces the camera.
    MeshBuilder glare;
    // Half the edge of the glare: a ship of length 300 gets 10.5, a square 21 across. The minimum
    // of 6 applies up to a length of about 171.
    float g = std::max(6.0f, L * 0.035f);
    glare.Quad(0, {-g, -g, 0}, {-g, g, 0}, {g, g, 0}, {g, -g, 0}, Color(0.7f, 0.65f, 0.5f), Vector3::Back());
    // The quad is built around its own origin and the node carries the masthead position, so
    // turning the node to the camera spins the glare in place. As a child of LightsHigh it is
    // switched together with that group.
    GameObject* glareNode = Node("MastheadGlare", &highGroup->transform(), layout.mastTop);
    Draw(glareNode, glare.Build("Glare"), {Materials().halo});
    glareNode->SetLayer(RenderLayers::NonReflected(PropSize::Large));
    glareNode->AddComponent<LookAtCamera>();
    visual.lightsCommon = common;
    visual.lightsLow = lowGroup;
    visual.lightsHigh = highGroup;
}

// ---- anchor -----------------------------------------------------------------------------------

MeshBuilder AnchorMesh(float scale) {
    // Every box is centred below y = 0, so the node's origin is at the upper end of the anchor.
    // That origin is the last point of the chain; moving the mesh would detach the two.
    MeshBuilder b;
    const Color c = Color::White();
    b.Box(0, Vector3(0, -1.2f, 0) * scale, Vector3(0.35f, 2.4f, 0.35f) * scale, c);
    b.Box(0, Vector3(0, -2.3f, 0) * scale, Vector3(2.0f, 0.35f, 0.5f) * scale, c);
    for (float side : {-1.0f, 1.0f})
        b.Box(0, Vector3(side * 0.95f, -1.9f, 0) * scale, Vector3(0.35f, 0.9f, 0.45f) * scale, c,
              Quaternion::Euler(0, 0, side * 25));
    b.Box(0, Vector3(0, -0.2f, 0) * scale, Vector3(1.0f, 0.25f, 0.25f) * scale, c);
    return b;
}

// Creates both anchors with their chains and splashes, one animator that moves the two sides
// together, and the camera that watches the port one. Everything is placed in BoatGraphic space
// with the waterline at y = 0.
void BuildAnchor(BoatVisual& visual, Transform* graphic, const ShipDesign& d) {
    const float L = d.length;
    // Seven percent of the length behind the bow end: at length 300, z is 129. The deck height and
    // half width are then read at that same station.
    const float z = L * 0.5f - L * 0.07f;
    const float t = HullFraction(d, z);
    const float y = DeckHeightAt(d, t) - 1.5f;
    const float w = HullHalfWidth(d, t);
    // Length 120 gives scale 1; the limits are reached at length 84 and below, and at 264 and
    // above. The chain width uses the same factor.
    const float scale = Mathf::Clamp(L / 120.0f, 0.7f, 2.2f);
    GameObject* anchor = Node("Anchor", graphic);
    // One mesh serves both sides, as the anchor is symmetric left to right.
    auto mesh = AnchorMesh(scale).Build("Anchor");
    // The names serve both the nodes and the animation tracks, so they must stay identical in the
    // two places, and the nodes must stay children of the object that carries the Animator.
    struct Side {
        const char* anchorName;
        const char* mid1;
        const char* mid2;
        float sign;
    };
    const Side sides[2] = {{"AnchorLeft", "ChainLeft1", "ChainLeft2", -1},
                           {"AnchorRight", "ChainRight1", "ChainRight2", 1}};
    AnimationClip drop("Drop"), lift("Lift");
    // Seconds within the clips: the drop holds still for 0.4, then falls for 1.8; the lift takes
    // 3.5.
    const float fallStart = 0.4f, fallEnd = 2.2f, liftEnd = 3.5f;
    const float bottomY = -6.0f;
    // Set in the loop by linear interpolation of the fall. With a stowed height of 12 the anchor
    // falls 18 to reach -6, so it meets y = 0 after 12/18 of the 1.8 seconds, at 0.4 + 1.2 = 1.6.
    // Both sides have equal heights, so both passes give the same time.
    float splashTime = fallStart;
    for (const Side& s : sides) {
        Vector3 hawse(s.sign * (w + 0.2f), y, z);
        Vector3 stowed = hawse + Vector3(s.sign * 0.3f, -0.3f, 0);
        // The lowered anchor ends farther outboard and 5 units ahead of the hawse, which keeps the
        // chain clear of the narrowing bow.
        Vector3 down(s.sign * (w + 3.0f), bottomY, z + 5.0f);
        GameObject* hawseNode = Node(s.sign < 0 ? "HawseLeft" : "HawseRight", graphic, hawse);
        GameObject* a = Node(s.anchorName, &anchor->transform(), stowed);
        Draw(a, mesh, {Materials().anchor});
        a->SetLayer(RenderLayers::Props(PropSize::Medium));
        GameObject* m1 = Node(s.mid1, &anchor->transform(), Vector3::Lerp(hawse, stowed, 0.33f));
        GameObject* m2 = Node(s.mid2, &anchor->transform(), Vector3::Lerp(hawse, stowed, 0.66f));
        // Point at fraction f of the line from hawse to end, shifted 0.8 outboard and lowered by a
        // parabola that is 0 at both ends and 1.5 at the middle. At f = 0.33 the drop is 1.5 *
        // 0.33 * 0.67 * 4, about 1.33.
        auto sag = [&](float f, const Vector3& end) {
            return Vector3::LerpUnclamped(hawse, end, f) + Vector3(s.sign * 0.8f, -1.5f * f * (1 - f) * 4, 0);
        };
        // Two equal keys hold the anchor at rest until fallStart; with the first alone it would
        // start to move at once. The chain points below use the same timing so they stay in step.
        drop.AddTrack(TrackProperty::LocalPosition, s.anchorName)
            .AddKey(0, stowed)
            .AddKey(fallStart, stowed)
            .AddKey(fallEnd, down);
        drop.AddTrack(TrackProperty::LocalPosition, s.mid1)
            .AddKey(0, sag(0.33f, stowed))
            .AddKey(fallStart, sag(0.33f, stowed))
            .AddKey(fallEnd, sag(0.33f, down));
        drop.AddTrack(TrackProperty::LocalPosition, s.mid2)
            .AddKey(0, sag(0.66f, stowed))
            .AddKey(fallStart, sag(0.66f, stowed))
            .AddKey(fallEnd, sag(0.66f, down));
        // The lift starts from exactly the pose in which the drop ended, so there is no jump
        // between the clips. A change to an end key of one clip has to be made in the other too.
        lift.AddTrack(TrackProperty::LocalPosition, s.anchorName).AddKey(0, down).AddKey(liftEnd, stowed);
        lift.AddTrack(TrackProperty::LocalPosition, s.mid1)
            .AddKey(0, sag(0.33f, down))
            .AddKey(liftEnd, sag(0.33f, stowed));
        lift.AddTrack(TrackProperty::LocalPosition, s.mid2)
            .AddKey(0, sag(0.66f, down))
            .AddKey(liftEnd, sag(0.66f, stowed));
        // The splash comes when the anchor crosses the waterline.
        splashTime = fallStart + (fallEnd - fallStart) * (stowed.y / (stowed.y - bottomY));
        // Ordered from the hawse to the anchor, which is the order the chain line has to follow.
        // The first point is fixed to the hull; the other three are moved by the clips.
        auto& points = s.sign < 0 ? visual.anchorPointsLeft : visual.anchorPointsRight;
        points = {&hawseNode->transform(), &m1->transform(), &m2->transform(), &a->transform()};
        // Chains are drawn through those points while the anchor is worked.
        GameObject* chainNode = Node(s.sign < 0 ? "AnchorChainLeft" : "AnchorChainRight", graphic);
        chainNode->SetLayer(RenderLayers::Props(PropSize::Medium));
        auto* chain = chainNode->AddComponent<LineRenderer>();
        chain->SetWidth(0.35f * scale, 0.35f * scale);
        chain->SetColors(Color(0.2f, 0.2f, 0.22f), Color(0.25f, 0.25f, 0.27f));
        (s.sign < 0 ? visual.anchorChainLeft : visual.anchorChainRight) = chain;
        // Splash where the anchor enters the water.
        ParticleSystem* splash = Particles(s.sign < 0 ? "AnchorSplashLeft" : "AnchorSplashRight", graphic,
                                           Vector3(down.x, 0.3f, (hawse.z + down.z) * 0.5f), Vector3(-90, 0, 0));
        // A single burst: 160 particles a second for half a second make 80, which is exactly the
        // cap set below. Raising the rate or the duration has no effect unless maxParticles rises
        // too.
        splash->main.loop = false;
        splash->main.duration = 0.5f;
        splash->main.startLifetime = {0.8f, 1.6f};
        splash->main.startSpeed = {4, 8};
        splash->main.startSize = {0.8f, 1.8f};
        splash->main.gravityModifier = 1.0f;
        splash->main.maxParticles = 80;
        splash->emission.rateOverTime = 160;
        splash->shape.angle = 30;
        splash->shape.radius = 0.8f;
        Fade(splash, Color(1, 1, 1, 0.9f), 2.0f);
        // The left splash is stored first, then the right one.
        visual.anchorSplashParticle.push_back(&splash->gameObject());
    }
    // One event serves both sides. It has to be added here, after the loop has set the time and
    // before the clip is moved into the controller.
    drop.AddEvent(splashTime, "AnchorTrigger");
    // The cycle is Idle, Drop, Down, Lift and back to Idle. The triggers start Drop and Lift from
    // any state, while the moves to Down and Idle follow by themselves when the clip has run out.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Drop", std::move(drop));
    controller->AddState("Down");
    controller->AddState("Lift", std::move(lift));
    controller->AddTrigger("Drop");
    controller->AddTrigger("Lift");
    controller->AddAnyStateTransition("Drop").When("Drop");
    controller->AddAnyStateTransition("Lift").When("Lift");
    controller->AddTransition("Drop", "Down").ExitTime();
    controller->AddTransition("Lift", "Idle").ExitTime();
    auto* animator = anchor->AddComponent<Animator>();
    animator->SetController(controller);
    // Sits on the same object as the Animator, whose Drop clip carries the "AnchorTrigger" event.
    anchor->AddComponent<AnchorAnimationTrigger>();
    visual.anchorAnimator = animator;

    // The anchor camera looks down the port bow at the falling anchor.
    GameObject* camNode = Node("AnchorCamera", graphic, Vector3(-w - 14, y + 10, z - 18));
    // LookAt takes a world position, so the point given in ship space is converted first. This
    // needs the node to be parented and placed already.
    camNode->transform().LookAt(graphic->TransformPoint(Vector3(-w - 2, -1, z + 2)));
    auto* cam = camNode->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 2000;
    // Starts disabled so that building a ship does not take over the view; whoever shows the
    // anchor has to enable it.
    cam->SetEnabled(false);
    visual.anchorCamera = cam;
}

// ---- flags and lettering ----------------------------------------------------------------------

MeshRenderer* Flag(const char* name, Transform* parent, const Vector3& poleTop, float width, float height) {
    // The node sits at the upper hoist corner, so poleTop is where the cloth is fastened and the
    // cloth reaches height down and width aft from there.
    MeshBuilder b;
    // The cloth trails aft from the pole; u runs from the hoist to the fly, v from the foot up.
    Vector3 a(0, -height, 0), top(0, 0, 0), fly(0, 0, -width), flyFoot(0, -height, -width);
    b.Quad(0, a, top, fly, flyFoot, Color::White(), Vector3::Right());
    // The same corners with the opposite normal, so the flag has a face on both sides.
    b.Quad(0, a, top, fly, flyFoot, Color::White(), Vector3::Left());
    GameObject* go = Node(name, parent, poleTop);
    go->SetLayer(RenderLayers::NonReflected(PropSize::Large));
    // A material per flag and not a shared one, so that a texture set on one flag does not appear
    // on the others.
    auto material = Material::Create("Portolan/Lit");
    material->SetName(std::string(name) + "Cloth");
    return Draw(go, b.Build(name), {material});
}

TextMesh* Lettering(Transform* parent, const char* name, const Vector3& position, float yaw, float letterHeight,
                    const std::string& text, const Color& color) {
    GameObject* go = Node(name, parent, position, Vector3(0, yaw, 0));
    go->SetLayer(RenderLayers::NonReflected(PropSize::Large));
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->fontSize = 20;
    // With fontSize 20 a line is 2 x characterSize high, hence the division: a letter height of 3
    // gives 1.5, and 20 x 1.5 / 10 is 3 again. Changing fontSize means changing this divisor.
    t->characterSize = letterHeight / 2.0f; // one line is fontSize x characterSize / 10 units high
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextAlignment::Center;
    t->color = color;
    return t;
}

// ---- camera rigs ------------------------------------------------------------------------------

template <class Rig> void BuildRig(GameObject& root, float fov, float nearPlane, const Vector3& cameraEuler) {
    // Builds the chain root, Pivot, Camera: the rig component sits on the root and is handed the
    // pivot to turn and the camera to drive. Rig must have the fields myCamera and
    // rotateAroundTransform. The fixed tilt goes on the camera, below the pivot, so turning the
    // pivot does not overwrite it.
    auto* rig = root.AddComponent<Rig>();
    GameObject* pivot = Node("Pivot", &root.transform());
    GameObject* camNode = Node("Camera", &pivot->transform(), Vector3::Zero(), cameraEuler);
    auto* cam = camNode->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->nearClipPlane = nearPlane;
    cam->farClipPlane = 3000;
    // Disabled until it is chosen, so several rigs can exist without drawing over each other.
    cam->SetEnabled(false);
    rig->myCamera = cam;
    rig->rotateAroundTransform = &pivot->transform();
}

} // namespace

// Used both to register the camera templates and to fill boatCameras. Building the path in one
// place keeps the two in agreement, since a differing name would not be found.
std::string ShipCameraTemplatePath(BoatName boat, const std::string& kind) {
    return "Cameras/" + std::string(ToString(boat)) + "/" + kind;
}

// Derives camera distances and limits from the hull, so a new design needs no hand-set values.
// Angles are in degrees, with negative pitch looking up.
CameraProperties ShipCameraProperties(BoatName boat) {
    const ShipDesign& d = ShipDesignOf(boat);
    CameraProperties p;
    // Approximate height the view must take in. A cruise ship with its deck at 15 and 10 house
    // tiers gives 44; another ship with the same deck gives 23.
    const float tall =
        d.category == BoatCategory::Cruise ? d.deckHeight + 2.9f * float(d.houseTiers) : d.deckHeight + 8;
    // For a tanker of length 300 and beam 40 with its deck at 15, the distances are 56 and 70, the
    // heights 32.7 and 14.35, and the zoom-out limit is 105.
    p.distanceSemiaxaMare = 20 + d.length * 0.12f;
    p.heightSemiaxaMare = tall * 0.9f + 12;
    p.distanceSemiaxaMica = 10 + d.beam * 1.5f + (d.category == BoatCategory::Cruise ? 20 : 0);
    p.heightSemiaxaMica = tall * 0.45f + 4;
    p.maxZoomIn = 0;
    p.maxZoomOut = 30 + d.length * 0.25f;
    p.maxRotationsOnX = 20 + d.length * 0.05f;
    // From the bridge the view starts level with the horizon near the top; the pitch may not climb
    // far above it.
    p.upLimit = -10;
    p.downLimit = 34;
    p.leftLimit = -45;
    p.rightLimit = 28;
    // From the deck the view may tilt 10 degrees farther up than from the bridge.
    p.upLimitDeck = -20;
    p.downLimitDeck = 34;
    return p;
}

// Returns 0 both for a value outside the ship range and for a ship whose graphics have not been
// built yet.
int ShipModelTriangleCount(BoatName boat) {
    int i = int(boat);
    return i >= 0 && i < kShipCount ? g_triangles[size_t(i)] : 0;
}

// Fills root with the complete model of one ship. Parts of the model go under BoatGraphic, while
// wake, spray and sparks hang on the root itself, so they do not follow movements of BoatGraphic
// relative to the root.
void BuildShipGraphics(GameObject& root, BoatName boat) {
    const ShipDesign& d = ShipDesignOf(boat);
    const float L = d.length, B = d.beam;
    root.AddComponent<BoatSounds>();
    auto* visual = root.AddComponent<BoatVisual>();
    GameObject* graphicNode = Node("BoatGraphic", &root.transform());
    Transform* graphic = &graphicNode->transform();
    visual->boatGraphic = graphic;
    visual->instinatiatePosition = &Node("InstinatiatePosition", &root.transform())->transform();

    ShipMeshes meshes;
    ShipLayout layout;
    // Hull and top add to the same ShipMeshes. Both must have run before the first Build below,
    // because a mesh already built does not take up later additions.
    BuildHull(d, meshes);
    // The top builder also fills layout, from which the wheel, lights, flags, funnel smoke and
    // camera mounts are placed later. A new category needs a case here, or those would use the
    // default layout.
    switch (d.category) {
    case BoatCategory::Tanker:
        BuildTankerTop(d, meshes, layout);
        break;
    case BoatCategory::Container:
        BuildContainerTop(d, meshes, layout);
        break;
    case BoatCategory::Cruise:
        BuildCruiseTop(d, meshes, layout);
        break;
    }

    // Body: five paintable materials named after their slots.
    static const char* kSlotNames[5] = {"Material0_Hull", "Material1_Bottom", "Material2_Superstructure",
                                        "Material3_Deck", "Material4_Funnel"};
    // The order is fixed: index i is at once the submesh of the body, the entry in d.paint and the
    // slot in the name. Created per build, so repainting one ship leaves the others alone.
    std::vector<std::shared_ptr<Material>> body;
    for (int i = 0; i < 5; ++i) {
        auto m = Material::Create("Portolan/Lit");
        m->SetName(std::string(ToString(boat)) + "_" + kSlotNames[i]);
        m->SetColor(d.paint[i]);
        body.push_back(m);
    }
    visual->bodyColor = Draw(Node("Body", graphic), meshes.body.Build("Body"), body);
    Part("Details", graphic, meshes.details, Materials().details);
    // Small parts that take a body material's colour.
    auto smallPart = [&](const char* name, const MeshBuilder& b, ColorType type) {
        // type picks the paint entry by its number, so the ColorType values have to follow the
        // order of d.paint. The renderer is registered under that type so a repaint can reach it
        // along with the body; an empty part registers nothing.
        auto m = Material::Create("Portolan/Lit");
        m->SetName(std::string(name) + "_" + std::string(ToString(type)));
        m->SetColor(d.paint[int(type)]);
        if (MeshRenderer* r = Part(name, graphic, b, m)) visual->bodyColorComponents.push_back({type, {r}});
    };
    smallPart("Bulwarks", meshes.trim, ColorType::Material0);
    smallPart("BridgeWingsAndMasts", meshes.houseParts, ColorType::Material2);
    smallPart("FunnelCasings", meshes.funnelParts, ColorType::Material4);
    // Part would return null for an empty mesh and the result is dereferenced here, so a ship
    // without cargo skips this and cargoObject is not set.
    if (meshes.cargo.TriangleCount() > 0) {
        MeshRenderer* cargo = Part("Cargo", graphic, meshes.cargo, Materials().cargo);
        visual->cargoObject = &cargo->gameObject();
    }
    // Bridge windows: dark glass by day, a warm glow at night seen from the bridge camera.
    auto glass = Material::Create("Portolan/Lit");
    glass->SetName("BridgeWindows");
    glass->SetColor(Color(0.16f, 0.22f, 0.3f));
    glass->SetColor("_EmisColor", Color(1.0f, 0.82f, 0.5f));
    // Starts in the day look. The glow colour is already set, so raising this one value is enough
    // to light the windows.
    glass->SetFloat("_Emission", 0);
    glass->SetFloat("_MKGlowTexStrength", 0.3f);
    if (MeshRenderer* windows = Part("BridgeWindows", graphic, meshes.windows, glass))
        visual->interiorMaterials.push_back(windows);

    // Steering wheel in front of the console, turning about its own axis (local z).
    {
        // Built around the origin in the x-y plane, so rotating the node about its local z turns
        // the wheel on its hub. The rim is 16 short blocks, one every 22.5 degrees, at radius
        // 0.35.
        MeshBuilder wheel;
        const int spokes = 8;
        const float r = 0.35f;
        for (int i = 0; i < 16; ++i) {
            float a = 2 * Mathf::PI * float(i) / 16.0f;
            wheel.Box(0, Vector3(std::cos(a) * r, std::sin(a) * r, 0), Vector3(0.2f, 0.2f, 0.06f), Color::White(),
                      Quaternion::Euler(0, 0, a * Mathf::Rad2Deg));
        }
        // Each box runs through the centre and forms two opposite arms, so spreading 8 boxes over
        // 180 degrees gives 16 arms. They are 0.875 long against a rim diameter of 0.7, so the
        // ends stand out as handles.
        for (int i = 0; i < spokes; ++i)
            wheel.Box(0, Vector3::Zero(), Vector3(0.05f, r * 2.5f, 0.05f), Color::White(),
                      Quaternion::Euler(0, 0, 180.0f * float(i) / float(spokes)));
        // Turned 90 degrees about x to bring the hub's axis from y onto z, the axis the wheel
        // turns about.
        wheel.Cylinder(0, Vector3(0, 0, 0), 0.08f, 0.25f, Color::White(), 6, Quaternion::Euler(90, 0, 0));
        Vector3 at(0, layout.bridgeFloor.y + 0.95f, layout.bridgeFrontZ - 1.85f);
        GameObject* wheelNode = Node("SteeringWheel", graphic, at);
        Draw(wheelNode, wheel.Build("SteeringWheel"), {Materials().wheel});
        wheelNode->SetLayer(RenderLayers::Props(PropSize::Small));
        visual->steeringWheel = &wheelNode->transform();
    }

    // Flags: at the stern staff and on the mast's yard.
    {
        // A ship of length 200 flies a flag 3.6 by 2.4. The width stops shrinking below a length
        // of about 133 and stops growing above about 333.
        const float fw = Mathf::Clamp(L * 0.018f, 2.4f, 6.0f), fh = fw * 2 / 3;
        const float sternDeck = DeckHeightAt(d, 0.01f);
        MeshBuilder staff;
        const float staffZ = -L * 0.5f + 1.0f;
        // The staff length follows the flag: with a width of 3.6 it is 6.4, and the flag's top is
        // set at 6.2 above the deck, 0.2 short of that.
        staff.Cylinder(0, Vector3(0, sternDeck, staffZ), 0.1f, fw * 1.5f + 1, Color(0.9f, 0.9f, 0.9f), 5);
        OnLayer(Part("FlagStaff", graphic, staff, Materials().details), RenderLayers::Props(PropSize::Medium));
        // The stern flag goes in first and the smaller mast flag second.
        visual->flagRenderer.push_back(
            Flag("FlagStern", graphic, Vector3(0, sternDeck + fw * 1.5f + 0.8f, staffZ - 0.1f), fw, fh));
        visual->flagRenderer.push_back(
            Flag("FlagMast", graphic, layout.mastTop + Vector3(B * 0.15f, -1.2f, -0.3f), fw * 0.7f, fh * 0.7f));
    }

    // Lettering on both bows and the transom.
    {
        // As far forward as the straight side allows: the whole name must lie on the parallel
        // body, or its end would sink into the curve of the bow.
        const float h = Mathf::Clamp(d.deckHeight * 0.28f, 1.6f, 4.5f);
        // Half the width of the name as a fraction of the hull length, reckoning 0.6 of the letter
        // height per character. Ten characters of height 4 on a length of 300 give 0.04.
        const float halfSpan = float(d.hullName.size()) * 0.6f * h * 0.5f / L;
        // Centre of the name: its forward end stays 0.02 of the length behind the start of the bow
        // curve. With bowStart 0.8 and a half span of 0.04, t is 0.74 and z is 72 on a length of
        // 300.
        const float t = d.bowStart - halfSpan - 0.02f;
        const float z = -L * 0.5f + t * L;
        const float y = DeckHeightAt(d, t) * 0.62f;
        // The full half beam holds because the name lies on the straight side; the letters then
        // stand 0.12 off the plating so they do not coincide with it.
        const float w = d.beam * 0.5f;
        const Color paint = d.paint[0];
        // An average channel above 0.6 counts as light: white sums to 3 and gets dark blue
        // letters, while a hull of 0.1, 0.2, 0.4 sums to 0.7 and gets off-white ones. It is
        // decided from the design's hull paint at build time.
        const bool lightHull = paint.r + paint.g + paint.b > 1.8f;
        const Color ink = lightHull ? Color(0.08f, 0.12f, 0.3f) : Color(0.95f, 0.95f, 0.92f);
        BodyTextComponents texts;
        texts.textPosition = TextPosition::Body;
        texts.texts.push_back(
            Lettering(graphic, "LetteringStarboard", Vector3(w + 0.12f, y, z), -90, h, d.hullName, ink));
        texts.texts.push_back(Lettering(graphic, "LetteringPort", Vector3(-w - 0.12f, y, z), 90, h, d.hullName, ink));
        const float sternY = DeckHeightAt(d, 0) * 0.45f;
        texts.texts.push_back(
            Lettering(graphic, "LetteringStern", Vector3(0, sternY, -L * 0.5f - 0.15f), 0, h * 0.7f, d.hullName, ink));
        visual->bodyTextComponents.push_back(texts);
    }

    // Both helpers write into visual, and the lights read layout, so this has to come after the
    // top has been built.
    BuildLights(*visual, graphic, d, layout);
    BuildAnchor(*visual, graphic, d);

    // Engine smoke from every funnel top.
    for (const Vector3& top : layout.funnelTops) {
        ParticleSystem* smoke = Particles("EngineSmoke", graphic, top, Vector3(-90, 0, 0));
        smoke->main.startLifetime = {4, 6};
        smoke->main.startSpeed = {2, 3.5f};
        smoke->main.startSize = {B * 0.08f + 1, B * 0.12f + 1.5f};
        // At 4.5 particles a second living at most 6 seconds, about 27 exist at once, so the cap
        // of 40 is not reached at this rate.
        smoke->main.maxParticles = 40;
        smoke->emission.rateOverTime = 4.5f;
        smoke->shape.angle = 12;
        smoke->shape.radius = B * 0.04f;
        smoke->velocityOverLifetime.enabled = true;
        // A steady drift in world axes, like wind: the smoke leans the same way whatever the
        // ship's heading.
        smoke->velocityOverLifetime.velocity = Vector3(0.6f, 0.4f, -1.0f);
        smoke->velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
        Fade(smoke, Color(0.45f, 0.45f, 0.47f, 0.6f), 3.2f);
        visual->smokeParticleSystem.push_back(smoke);
    }
    // Main wake from the propeller, wider wake trails on both quarters.
    {
        // Starts one unit behind the stern and, turned 180 degrees, sends its particles aft. The
        // height of 0.5 keeps them just above the waterline.
        ParticleSystem* wake =
            Particles("TrailMain", &root.transform(), Vector3(0, 0.5f, -L * 0.5f - 1), Vector3(0, 180, 0));
        wake->main.startLifetime = {5, 7};
        wake->main.startSpeed = {1, 2};
        wake->main.startSize = {B * 0.12f, B * 0.18f};
        wake->main.maxParticles = 150;
        wake->emission.rateOverTime = 14;
        wake->shape.angle = 8;
        wake->shape.radius = B * 0.1f;
        Fade(wake, Color(1, 1, 1, 0.75f), 2.5f);
        visual->trailMainParticleSystem = wake;

        ParticleSystem* trail = Particles("Trail", &root.transform(), Vector3(0, 0.5f, -L * 0.35f), Vector3(0, 180, 0));
        trail->main.startLifetime = {8, 10};
        trail->main.startSpeed = {0.3f, 0.8f};
        trail->main.startSize = {B * 0.16f, B * 0.22f};
        trail->main.maxParticles = 200;
        trail->emission.rateOverTime = 12;
        // A flat box a little wider than the beam and a quarter of the length long, so the foam
        // appears along both sides of the after body and not from one point.
        trail->shape.shapeType = ParticleSystemShapeType::Box;
        trail->shape.boxSize = Vector3(B * 1.1f, 0.1f, L * 0.25f);
        Fade(trail, Color(0.9f, 0.95f, 1, 0.5f), 2.2f);
        visual->trailParticleSystem = trail;
    }
    // Spray at bow and stern, thrown up as the hull moves through the water.
    for (int i = 0; i < 2; ++i) {
        // The first pass makes the bow spray and the second the stern spray, and sideParticles
        // keeps that order.
        const bool bow = i == 0;
        ParticleSystem* spray =
            Particles(bow ? "BowSpray" : "SternSpray", &root.transform(),
                      Vector3(0, 0.6f, bow ? L * 0.5f - 1 : -L * 0.5f), Vector3(-40, bow ? 0 : 180, 0));
        spray->main.startLifetime = {0.6f, 1.0f};
        spray->main.startSpeed = {4, 7};
        spray->main.startSize = {B * 0.035f + 0.3f, B * 0.07f + 0.4f};
        spray->main.gravityModifier = 0.6f;
        spray->main.maxParticles = 80;
        // Emission depends on distance alone, so a ship lying still throws no spray. Over 10 units
        // of travel the bow emits 50 particles and the stern 25, up to the cap.
        spray->emission.rateOverTime = 0;
        spray->emission.rateOverDistance = bow ? 5.0f : 2.5f;
        spray->shape.angle = 40;
        spray->shape.radius = B * 0.25f;
        Fade(spray, Color(1, 1, 1, 0.7f), 2.5f);
        visual->sideParticles.push_back(spray);
    }
    // Damage smoke from the deck amidships; sparks where the hull scrapes.
    {
        // Attached to BoatGraphic, unlike the wake, so the source stays on the deck when the model
        // moves within the root.
        ParticleSystem* smoke =
            Particles("DamageSmoke", graphic, Vector3(B * 0.1f, d.deckHeight + 1, L * 0.05f), Vector3(-90, 0, 0));
        smoke->main.startLifetime = {4, 7};
        smoke->main.startSpeed = {2, 4};
        smoke->main.startSize = {2, 4};
        smoke->main.maxParticles = 90;
        smoke->emission.rateOverTime = 18;
        smoke->shape.angle = 15;
        smoke->shape.radius = B * 0.15f;
        Fade(smoke, Color(0.12f, 0.11f, 0.1f, 0.75f), 4);
        visual->smokeDamageParticleSystem = smoke;

        ParticleSystem* sparks = Particles("Sparks", &root.transform(), Vector3::Zero(), Vector3(-90, 0, 0));
        sparks->SetSharedMaterial(Materials().sparks);
        sparks->main.startLifetime = {0.3f, 0.7f};
        sparks->main.startSpeed = {4, 9};
        sparks->main.startSize = {0.2f, 0.45f};
        sparks->main.gravityModifier = 1.2f;
        sparks->main.maxParticles = 90;
        sparks->main.startColor = Color(1, 0.8f, 0.35f);
        sparks->emission.rateOverTime = 120;
        sparks->shape.shapeType = ParticleSystemShapeType::Sphere;
        sparks->shape.radius = 1.0f;
        // The emitter would give 120 sparks a second without a trigger, so the object stays
        // inactive until it is wanted. It is built at the root's origin and has to be moved to the
        // point of contact.
        sparks->gameObject().SetActive(false);
        visual->sparkleParticle = sparks;
    }

    // Camera rigs, in the order the camera button steps through them.
    GameObject* bridgeMount =
        Node("BridgeCameraMount", graphic, Vector3(0, layout.bridgeFloor.y + 1.9f, layout.bridgeFrontZ - 3.0f));
    GameObject* deckMount = Node("DeckCameraMount", graphic, layout.deckCamera, Vector3(0, layout.deckCameraYaw, 0));
    // Off the starboard quarter, behind and above the ship. With length 300 and beam 40 it stands
    // at x = 35, z = -194 and 12 above the house top; the distance grows with the length so that
    // long hulls still fit the view.
    GameObject* fixedMount =
        Node("FixedCameraMount", graphic,
             Vector3(B * 0.5f + 6 + L * 0.03f, layout.houseTop + 6 + L * 0.02f, -L * 0.5f - 8 - L * 0.12f));
    // Looks at a point on deck somewhat ahead of midships, converted to world space because LookAt
    // expects that.
    fixedMount->transform().LookAt(graphic->TransformPoint(Vector3(0, d.deckHeight, L * 0.15f)));
    visual->boatCameras = {
        {nullptr, ShipCameraTemplatePath(boat, "Exterior")},
        {&bridgeMount->transform(), ShipCameraTemplatePath(boat, "Interior")},
        {&deckMount->transform(), ShipCameraTemplatePath(boat, "Deck")},
        {&fixedMount->transform(), ShipCameraTemplatePath(boat, "Fixed")},
        {nullptr, ShipCameraTemplatePath(boat, "Drop")},
    };

    // Counts the meshes from the hull and top builders; lights, anchor, wheel, flags and their
    // staff are left out. boat must be below kShipCount, as the index is not checked here.
    g_triangles[size_t(int(boat))] = meshes.body.TriangleCount() + meshes.details.TriangleCount() +
                                     meshes.trim.TriangleCount() + meshes.houseParts.TriangleCount() +
                                     meshes.funnelParts.TriangleCount() + meshes.cargo.TriangleCount() +
                                     meshes.windows.TriangleCount();
}

// Sets up the sailing layers first, then registers an engine template per BoatName value and
// finally the graphics. The lambdas run later, when a template is built, so they capture boat by
// value and not the loop variable.
void RegisterShipTemplates() {
    EnsureSailingLayers();
    for (int i = 0; i < EnumValueCount(BoatName{}); ++i) {
        const BoatName boat = BoatName(i);
        Resources::RegisterTemplate("Boats/Engines/" + std::string(ToString(boat)), [boat](GameObject& ship) {
            BuildShipEngine(ship, boat);
            // The cameras frame the ship's own model (which is sized from the hull).
            if (auto* engine = ship.GetComponent<BoatEngine>()) engine->cameraProperties = ShipCameraProperties(boat);
        });
    }
    RegisterShipGraphicsTemplates();
}

// The depth buffer's precision falls with the square of the distance over the near plane: rigs that
// never come within a few metres of anything keep theirs well out, so thin parts a few centimetres
// proud of a wall (windows, sills) do not flicker through it at a few hundred metres.
constexpr float kOutsideNear = 2.0f;

// Registers six templates per ship: the model and five camera rigs. Four of the rigs are the same
// for every ship and differ just in path; the drop camera alone takes its offsets from the hull.
void RegisterShipGraphicsTemplates() {
    for (int i = 0; i < kShipCount; ++i) {
        const BoatName boat = BoatName(i);
        const std::string name(ToString(boat));
        Resources::RegisterTemplate("Boats/Graphics/" + name,
                                    [boat](GameObject& root) { BuildShipGraphics(root, boat); });
        Resources::RegisterTemplate(ShipCameraTemplatePath(boat, "Exterior"), [](GameObject& root) {
            BuildRig<ExteriorCamera>(root, 50, kOutsideNear, Vector3::Zero());
        });
        // Inside the bridge, walls and wheel are close, so the near plane must be far smaller than
        // kOutsideNear or they would be cut away. The 20 degrees tilt the camera down below its
        // pivot.
        Resources::RegisterTemplate(ShipCameraTemplatePath(boat, "Interior"), [](GameObject& root) {
            BuildRig<InteriorCamera>(root, 62, 0.25f, Vector3(20, 0, 0));
        });
        // The near plane is kept short here too, since deck structures can stand right beside the
        // mount.
        Resources::RegisterTemplate(ShipCameraTemplatePath(boat, "Deck"), [](GameObject& root) {
            BuildRig<ExteriorDeckCamera>(root, 60, 0.4f, Vector3(6, 0, 0));
        });
        Resources::RegisterTemplate(ShipCameraTemplatePath(boat, "Fixed"), [](GameObject& root) {
            BuildRig<ExteriorFixedCamera>(root, 50, kOutsideNear, Vector3::Zero());
        });
        Resources::RegisterTemplate(ShipCameraTemplatePath(boat, "Drop"), [boat](GameObject& root) {
            BuildRig<DropCamera>(root, 50, kOutsideNear, Vector3::Zero());
            // The drop point clears the ship's own length and beam; it jumps again once the ship
            // has passed by as far again.
            const ShipDesign& d = ShipDesignOf(boat);
            // Valid because BuildRig has just added the component to this root.
            auto* drop = root.GetComponent<DropCamera>();
            drop->leftOffset = d.beam * 0.5f + 18;
            drop->aheadOffset = d.length * 0.5f + 45;
            drop->height = 8 + d.length * 0.02f;
            // With beam 40 and length 300 the offsets are 38 and 195, a starting distance of about
            // 198.7, and the result is about 258.3. Being always larger than the starting
            // distance, it is not already exceeded when the camera has just been placed.
            drop->repositionDistance =
                1.25f * std::sqrt(drop->leftOffset * drop->leftOffset + drop->aheadOffset * drop->aheadOffset) + 10;
        });
    }
}

} // namespace portolan
