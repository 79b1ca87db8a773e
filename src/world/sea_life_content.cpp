/*
 * Creates the scenery of the sea in code and sets it out on the world map.
 * RegisterSeaLifeTemplates ties template names to builder functions for ships, dolphins and
 * clouds; these run when a template is instantiated, and they share their meshes and materials
 * between instances. PlaceBotShips and PlaceSeaAnimals register the templates themselves, then
 * search for open water clear of the ports. CloudKinds lists the cloud templates by name but
 * registers nothing. Placement uses no random numbers, so the same map and ports give the same
 * result.
 */
#include "world/sea_life_content.h"

#include <cmath>
#include <string>

#include "common/state_enums.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "world/bot_controller.h"
#include "world/building_templates.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"
#include "world/sea_animals_controller.h"

namespace portolan {

namespace {

constexpr Color kHullRed(0.55f, 0.12f, 0.10f);
constexpr Color kHullBlack(0.12f, 0.13f, 0.15f);
constexpr Color kHullBlue(0.12f, 0.22f, 0.42f);
constexpr Color kHullGreen(0.14f, 0.32f, 0.24f);
constexpr Color kDeck(0.42f, 0.30f, 0.24f);
constexpr Color kWhite(0.93f, 0.93f, 0.90f);
constexpr Color kSteel(0.55f, 0.57f, 0.60f);

// Returns the named layer, or gives the name to the first unnamed layer from 8 upwards, so later
// calls find the same one. If none is free the result is layer 0.
int LayerNamed(const char* name) {
    int layer = Physics::NameToLayer(name);
    if (layer >= 0) return layer;
    for (layer = 8; layer < Physics::LayerCount; ++layer)
        if (Physics::LayerToName(layer).empty()) {
            Physics::SetLayerName(layer, name);
            return layer;
        }
    return 0;
}

// `cargo` picks the deck load and is also the mesh slot in RegisterBot. It has to stay within 0 to
// 2 and differ between ship kinds, or two kinds would share one hull.
struct HullStyle {
    float length, beam, freeboard;
    Color hull;
    int cargo; // 0 containers, 1 tank deck, 2 hatches
};

// A merchant hull: a flared mid-body, a pointed bow, the bridge and funnel aft.
std::shared_ptr<Mesh> HullMesh(const HullStyle& s, const std::string& name) {
    MeshBuilder m;
    // RegisterBot repeats this depth as 6.0f in its collider; change both together.
    const float draft = 6.0f;
    // For a length of 200 the body takes 164 and the bow 36. z0 is then -18, so the body runs from
    // -100 to 64 and the bow ends at 100, which keeps the whole hull centred on the origin.
    const float body = s.length * 0.82f;
    const float bowLength = s.length - body;
    const float z0 = -s.length / 2 + body / 2;
    m.Sweep({0, 0, z0},
            {{-s.beam / 2, s.freeboard}, {s.beam / 2, s.freeboard}, {s.beam * 0.4f, -draft}, {-s.beam * 0.4f, -draft}},
            body, s.hull);
    m.Prism({0, -draft, z0 + body / 2}, {{-s.beam / 2, 0}, {0, bowLength}, {s.beam / 2, 0}}, s.freeboard + draft,
            s.hull);
    // Centred 0.3 below the freeboard and 0.6 thick, so the deck's top lies level with the hull's
    // upper edge.
    m.Box({0, s.freeboard - 0.3f, z0}, {s.beam * 0.96f, 0.6f, body * 0.98f}, kDeck);
    const float aft = -s.length / 2;
    // The bridge stands on the deck and ends at aft + 21. The first cargo bay is centred on aft +
    // 30 and its 12.5 long containers begin at aft + 23.75, clear of it.
    m.Box({0, s.freeboard + 6, aft + 14}, {s.beam * 0.85f, 12, 14}, kWhite);
    m.Box({0, s.freeboard + 13, aft + 15}, {s.beam * 1.05f, 2, 6}, kWhite);
    // The wing above the bridge has its front face at aft + 18; this dark strip covers 18.0 to
    // 18.2 and so shows in front of it.
    m.Box({0, s.freeboard + 12.7f, aft + 18.1f}, {s.beam * 0.8f, 1.2f, 0.2f}, Color(0.2f, 0.3f, 0.4f));
    m.Cylinder({0, s.freeboard + 12, aft + 6}, 2.4f, 9, Color(0.75f, 0.15f, 0.10f), 10);
    const Color boxes[] = {{0.75f, 0.15f, 0.12f}, {0.12f, 0.35f, 0.65f}, {0.15f, 0.55f, 0.30f}, {0.90f, 0.65f, 0.12f}};
    int bay = 0;
    // Bays are 14 apart and stop 4 short of the bow. A length of 170 gives z from -55 to 43, eight
    // bays.
    for (float z = aft + 30; z < s.length / 2 - bowLength - 4; z += 14, ++bay) {
        switch (s.cargo) {
        case 0:
            // Three tiers at a pitch of 2.6, a little more than the container height, leave a thin
            // gap. The double modulo keeps the colour index positive: at z = -55 the division
            // gives -3, so the tiers take colours 1, 2 and 3.
            for (int t = 0; t < 3; ++t)
                m.Box({0, s.freeboard + 1.3f + 2.6f * float(t), z}, {s.beam * 0.9f, 2.55f, 12.5f},
                      boxes[((int(z) / 14 + t) % 4 + 4) % 4]); // z runs negative aft
            break;
        case 1:
            m.Cylinder({0, s.freeboard, z}, 3.0f, 1.5f, kSteel, 12);
            m.Box({0, s.freeboard + 0.8f, z}, {1.2f, 1.2f, 13}, kSteel);
            break;
        default:
            m.Box({0, s.freeboard + 0.8f, z}, {s.beam * 0.7f, 1.6f, 10}, kHullGreen);
            break;
        }
    }
    return m.Build(name);
}

void RegisterBot(const std::string& name, HullStyle style) {
    Resources::RegisterTemplate("Bots/" + name, [name, style](GameObject& bot) {
        // The array belongs to this one lambda, which every RegisterBot call shares, so the slot
        // is what separates the ship kinds. A hull is built when its kind is first instantiated
        // and reused afterwards.
        static std::shared_ptr<Mesh> meshes[3];
        const int slot = style.cargo;
        if (!meshes[slot]) meshes[slot] = HullMesh(style, "Bot" + name);
        bot.SetLayer(LayerNamed("Bot"));
        bot.AddComponent<MeshFilter>()->SetMesh(meshes[slot]);
        bot.AddComponent<MeshRenderer>()->SetSharedMaterial(BuildingTemplates::BuildingMaterial());
        auto* body = bot.AddComponent<Rigidbody>();
        // Kinematic bodies are moved by code; forces and collisions do not push them.
        body->SetIsKinematic(true);
        auto* box = bot.AddComponent<BoxCollider>();
        // The box covers the hull from keel to deck: a freeboard of 8 gives height 14 and centre
        // 1, hence -6 to 8.
        box->SetSize({style.beam, style.freeboard + 6.0f, style.length});
        box->SetCenter({0, (style.freeboard - 6.0f) / 2, 0});
        auto* controller = bot.AddComponent<BotController>();
        // Creates an empty child at a local position, so the controller's points travel with the
        // ship.
        auto point = [&](const char* pointName, Vector3 p) {
            GameObject* go = GameObject::Create(pointName, &bot.transform());
            go->transform().SetLocalPosition(p);
            return &go->transform();
        };
        controller->centerOfMass = point("CenterOfMass", {0, 0, 0});
        controller->instinatiatePosition = point("InstantiatePosition", {0, 0, 0});
        controller->rudderFront = point("RudderFront", {0, -3, style.length * 0.45f});
        controller->rudderBack = point("RudderBack", {0, -3, -style.length * 0.45f});
    });
}

std::shared_ptr<Mesh> DolphinMesh() {
    MeshBuilder m;
    const Color back(0.36f, 0.41f, 0.47f);
    const Color belly(0.78f, 0.80f, 0.82f);
    // A stretched sphere for the body, pale underneath.
    auto body = Mesh::CreateSphere(1.0f, 16, 10);
    for (Vector3& v : body->vertices)
        v = Vector3::Scale(v, {0.42f, 0.45f, 1.3f});
    // Normals take the inverse of the vertex scale. That keeps them perpendicular to the stretched
    // surface, and normalising restores unit length.
    for (Vector3& n : body->normals)
        n = Vector3::Scale(n, {1 / 0.42f, 1 / 0.45f, 1 / 1.3f}).Normalized();
    m.Append(*body, {0, 0, 0}, Quaternion::Identity(), back);
    auto underside = Mesh::CreateSphere(1.0f, 12, 8);
    // Narrower and shorter than the body and lowered by 0.16, this shell reaches -0.46 against the
    // body's -0.45, so the pale colour shows from below while the sides stay dark.
    for (Vector3& v : underside->vertices)
        v = Vector3::Scale(v, {0.36f, 0.3f, 1.1f});
    m.Append(*underside, {0, -0.16f, 0.05f}, Quaternion::Identity(), belly);
    // Beak, dorsal fin, flippers and flukes.
    m.Append(*Mesh::CreateCylinder(0.09f, 0.5f, 8), {0, -0.08f, 1.45f}, Quaternion::Euler(90, 0, 0), back);
    m.Sweep({0, 0.36f, -0.1f}, {{-0.25f, 0}, {0.3f, 0}, {0.42f, 0.42f}}, 0.07f, back, 90);
    // The flippers mirror each other: opposite x and opposite angle.
    m.Box({0.38f, -0.22f, 0.45f}, {0.45f, 0.05f, 0.2f}, back, 25);
    m.Box({-0.38f, -0.22f, 0.45f}, {0.45f, 0.05f, 0.2f}, back, -25);
    m.Prism({0, -0.03f, -1.25f}, {{0, 0}, {-0.55f, -0.4f}, {0.55f, -0.4f}}, 0.06f, back);
    return m.Build("Dolphin");
}

// Three dolphins leap one after another: out of the water, over, and back in a few metres ahead.
std::shared_ptr<const AnimatorController> DolphinController() {
    // Built once and shared by the dolphin groups. The track paths "Dolphin0" to "Dolphin2" have
    // to match the child names in BuildDolphins, since that is how a track finds its object.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        AnimationClip jump("Jump", false);
        for (int i = 0; i < 3; ++i) {
            const std::string path = "Dolphin" + std::to_string(i);
            // Starts are 0.3 s apart. The last dolphin starts at 0.6 and is down at 2.6, before
            // the closing key at 2.8 that the tracks share; a later start or longer leap needs
            // that key moved too.
            const float t0 = 0.3f * float(i);
            const float x = (float(i) - 1) * 2.5f;
            const float z = -float(i) * 2.0f;
            // The two leading keys hold the dolphin under water until its turn. The leap then
            // climbs from -4 to a peak of 1.8 at t0 + 1.0 and is back at -4 after 16 units
            // forward.
            jump.AddTrack(TrackProperty::LocalPosition, path)
                .AddKey(0, Vector3(x, -4, z))
                .AddKey(t0, Vector3(x, -4, z))
                .AddKey(t0 + 0.6f, Vector3(x, 0, z + 5))
                .AddKey(t0 + 1.0f, Vector3(x, 1.8f, z + 8))
                .AddKey(t0 + 1.4f, Vector3(x, 0, z + 11))
                .AddKey(t0 + 2.0f, Vector3(x, -4, z + 16))
                .AddKey(2.8f, Vector3(x, -4, z + 16));
            // The pitch passes through 0 at t0 + 1.0, the moment of the peak, so the body is level
            // at the top and tilted opposite ways going up and coming down.
            jump.AddTrack(TrackProperty::LocalEulerAngles, path)
                .AddKey(0, Vector3(-40, 0, 0))
                .AddKey(t0, Vector3(-40, 0, 0))
                .AddKey(t0 + 1.0f, Vector3(0, 0, 0))
                .AddKey(t0 + 2.0f, Vector3(40, 0, 0))
                .AddKey(2.8f, Vector3(40, 0, 0));
        }
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle");
        c->AddState(SeaAnimalsController::kPlayState, std::move(jump));
        // The jump hands over to Idle at its end; the next jump comes from SeaAnimalsController
        // calling Play.
        c->AddTransition(SeaAnimalsController::kPlayState, "Idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void BuildDolphins(GameObject& root) {
    static const auto mesh = DolphinMesh();
    static const auto material = [] {
        auto m = Material::Create("Portolan/Lit");
        m->SetColor("_Color", Color::White());
        return m;
    }();
    for (int i = 0; i < 3; ++i) {
        GameObject* d = GameObject::Create("Dolphin" + std::to_string(i), &root.transform());
        // Equal to the first position key of this dolphin's track, so nothing shifts when the clip
        // starts. Change the two together.
        d->transform().SetLocalPosition({(float(i) - 1) * 2.5f, -4, -float(i) * 2.0f});
        d->AddComponent<MeshFilter>()->SetMesh(mesh);
        d->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    root.AddComponent<Animator>()->SetController(DolphinController());
    root.AddComponent<SeaAnimalsController>();
}

// A heap of puffs; rain clouds are lower, darker and carry the volume that tells the ship it rains.
void BuildCloud(GameObject& root, WeatherType type, PrecipitationLevel level) {
    const int lv = int(level);
    const bool rain = type == WeatherType::Rain;
    const bool fog = type == WeatherType::Fog;
    // Rain darkens by level, 0.72, 0.56, then 0.40; for the other types the level does not affect
    // the shade.
    const float shade = rain ? 0.72f - 0.16f * float(lv) : fog ? 0.85f : 0.97f;
    const std::string key = std::string(ToString(type)) + "_" + std::string(ToString(level));
    static std::shared_ptr<Mesh> meshes[3][3];
    // One mesh per type and level, so both enums have to stay within 0 to 2.
    auto& mesh = meshes[int(type)][lv];
    if (!mesh) {
        MeshBuilder m;
        // The seed depends on type and level alone, so a kind of cloud has the same shape in each
        // run. The private generator also leaves the game's own random sequence untouched.
        uint32_t state = 0x2545F491u + uint32_t(int(type) * 7 + lv);
        auto next = [&] {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2 to the power of 24 give a value from 0 up to but not
            // including 1, exact in a float.
            return float(state >> 8) / float(1u << 24);
        };
        // Levels give 7, 10 and 13 puffs, and outside fog a spread of 160, 200 and 240.
        const int puffs = 7 + lv * 3;
        const float spread = fog ? 260.0f : 160.0f + 40.0f * float(lv);
        for (int i = 0; i < puffs; ++i) {
            // The radius is drawn evenly rather than by area, so puffs crowd towards the middle.
            const float a = next() * 2 * Mathf::PI, r = next() * spread;
            const float size = (fog ? 70.0f : 55.0f) + next() * 45.0f;
            const Color c(shade + next() * 0.05f, shade + next() * 0.05f, shade + 0.04f);
            m.Sphere({std::cos(a) * r, (fog ? 0.3f : 0.45f) * size * next(), std::sin(a) * r}, size, c, 10, 7);
        }
        mesh = m.Build("Cloud" + key);
    }
    static const auto material = [] {
        auto m = Material::Create("Portolan/Unlit Transparent");
        m->SetColor("_Color", Color(1, 1, 1, 0.82f));
        return m;
    }();
    // With the root at 200, fog sits around 50, rain at 280 and other clouds at 430.
    GameObject* body = GameObject::Create("CloudBody", &root.transform());
    // The weather puts a cloud's root 200 m up; the bodies hang at their own heights from there.
    body->transform().SetLocalPosition({0, fog ? -150.0f : rain ? 80.0f : 230.0f, 0});
    body->AddComponent<MeshFilter>()->SetMesh(mesh);
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    if (!rain) return;
    // The volume reaches from the cloud down below the sea, so a ship under it is inside.
    GameObject* volume = GameObject::Create("RainVolume_" + std::string(ToString(level)), &root.transform());
    volume->SetTag("Clouds");
    volume->SetLayer(2); // "Ignore Raycast": no probe or query mistakes rain for land
    volume->transform().SetLocalPosition({0, -100, 0});
    auto* box = volume->AddComponent<BoxCollider>();
    // Twice the spread used for rain puffs above, so level 1 gives 400. Keep the two formulas in
    // step, or it would rain beside the visible cloud.
    const float width = 2 * (160.0f + 40.0f * float(lv));
    // Centred 100 below a root at 200, a height of 520 spans -160 to 360, which takes in both the
    // sea surface and the cloud body.
    box->SetSize({width, 520, width});
    // A trigger reports overlaps without blocking ships.
    box->SetIsTrigger(true);
}

// The busiest roads of the sea: the big cities and the ports on the main routes.
constexpr AllPorts kBusyPorts[] = {AllPorts::Alexandria, AllPorts::Venice,   AllPorts::Barcelona, AllPorts::Athens,
                                   AllPorts::Istanbul,   AllPorts::Valencia, AllPorts::Rome,      AllPorts::TelAviv,
                                   AllPorts::Beirut,     AllPorts::Algiers};

// Checks the port's own position as well as its spots. A distance exactly equal to the limit
// counts as clear.
bool ClearOfSpots(const PortTable& ports, Vector2 p, float distance) {
    for (const PortRecord& port : ports.Ports()) {
        if (Vector2::Distance(port.position, p) < distance) return false;
        for (const PortSpot& s : port.spots)
            if (Vector2::Distance(s.position, p) < distance) return false;
    }
    return true;
}

// Deep enough and far enough from land all round for a hull of this half length.
bool OpenWater(const WorldMapData& map, Vector2 p, float radius, float depth) {
    // The full depth is asked for at the centre only; the surroundings need just 2, enough to rule
    // out land and shoals.
    if (!map.IsWater(p.x, p.y, depth)) return false;
    // Samples 16 bearings, 22.5 degrees apart, on four rings: a radius of 260 is tested at 65,
    // 130, 195 and 260. Land narrower than the gaps between samples can go unnoticed.
    for (int k = 0; k < 16; ++k) {
        const float a = float(k) * Mathf::PI / 8;
        for (float r = radius * 0.25f; r <= radius; r += radius * 0.25f)
            if (!map.IsWater(p.x + std::cos(a) * r, p.y + std::sin(a) * r, 2.0f)) return false;
    }
    return true;
}

} // namespace

// Compares with the numeric value of AllPorts, so a port table index has to follow the order of
// that enum.
bool IsBusyPort(int portIndex) {
    for (AllPorts p : kBusyPorts)
        if (int(p) == portIndex) return true;
    return false;
}

// The flag makes repeated calls harmless, so the placement functions can call this without knowing
// who came first.
void RegisterSeaLifeTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterBot("Freighter", {170, 26, 8, kHullBlue, 0});
    RegisterBot("Tanker", {200, 32, 6, kHullRed, 1});
    RegisterBot("Coaster", {95, 16, 5, kHullBlack, 2});
    Resources::RegisterTemplate("SeaLife/Dolphins", BuildDolphins);
    for (int t = 0; t < 3; ++t)
        for (int l = 0; l < 3; ++l) {
            // The builder runs later, so it keeps its own copies of type and level.
            const auto type = WeatherType(t);
            const auto level = PrecipitationLevel(l);
            Resources::RegisterTemplate("Clouds/" + std::string(ToString(WeatherType(t))) + "_" +
                                            std::string(ToString(PrecipitationLevel(l))),
                                        [type, level](GameObject& root) { BuildCloud(root, type, level); });
        }
}

std::vector<WeatherCloudsProperties> CloudKinds() {
    std::vector<WeatherCloudsProperties> kinds;
    for (int t = 0; t < 3; ++t)
        for (int l = 0; l < 3; ++l) {
            WeatherCloudsProperties k;
            k.weatherType = WeatherType(t);
            k.precipitationsLevel = PrecipitationLevel(l);
            // Has to spell the name exactly as RegisterSeaLifeTemplates does, or the template will
            // not be found.
            k.cloudTemplate =
                "Clouds/" + std::string(ToString(WeatherType(t))) + "_" + std::string(ToString(PrecipitationLevel(l)));
            kinds.push_back(std::move(k));
        }
    return kinds;
}

// Anchors up to three ships at each busy port and returns how many were placed. Fewer appear where
// the 24 candidate positions offer too little room.
int PlaceBotShips(GameObject& worldMap, const WorldMapData& map, const PortTable& ports) {
    RegisterSeaLifeTemplates();
    GameObject* holder = GameObject::Create("Bots", &worldMap.transform());
    const char* kinds[] = {"Freighter", "Tanker", "Coaster"};
    int placed = 0;
    for (const PortRecord& port : ports.Ports()) {
        if (!IsBusyPort(port.index)) continue;
        // Anchorages round the port, beyond its spots, tried in a fixed order of bearings.
        const Vector2 start = port.Spot(PortSpotKind::Start).position;
        // Points from the port to its start spot; the search fans out to both sides of this
        // direction.
        const Vector2 out = (start - port.position).Normalized();
        int here = 0;
        for (int k = 0; k < 24 && here < 3; ++k) {
            // Alternates sides while widening: -0.55, 0.55, -0.73, 0.73 and so on to 2.53 radians
            // at k = 23. The distance cycles through 1500, 1650 and 1800 meanwhile.
            const float bearing = (k % 2 ? 1.0f : -1.0f) * (0.55f + 0.18f * float(k / 2));
            const float c = std::cos(bearing), s = std::sin(bearing);
            // Turns `out` by the bearing with the usual plane rotation, so the length stays 1.
            const Vector2 dir{out.x * c - out.y * s, out.x * s + out.y * c};
            const Vector2 p = port.position + dir * (1500.0f + 150.0f * float(k % 3));
            if (!OpenWater(map, p, 260, 20) || !ClearOfSpots(ports, p, 480)) continue;
            bool apart = true;
            // Looks at the ships of earlier ports too, since they share the holder. Map y
            // corresponds to z in the scene, hence {o.x, o.z}.
            for (Transform* other : holder->transform().children()) {
                const Vector3 o = other->localPosition();
                if (Vector2::Distance({o.x, o.z}, p) < 400) apart = false;
            }
            if (!apart) continue;
            // Adding `here` gives the three ships at one port three different kinds.
            GameObject* bot =
                Resources::Instantiate(std::string("Bots/") + kinds[(port.index + here) % 3], &holder->transform());
            // Retrying would ask for the same kind again, as `here` has not moved, so this port is
            // given up and the next one is tried.
            if (!bot) break;
            bot->SetName(bot->name() + "_" + port.name + "_" + std::to_string(here));
            bot->transform().SetLocalPosition({p.x, WorldMapData::kSeaLevel, p.y});
            // Spreads the headings by fixed multipliers: port 2 with here = 1 gives 106 + 97 = 203
            // degrees.
            bot->transform().SetLocalEulerAngles({0, float((port.index * 53 + here * 97) % 360), 0});
            ++here;
            ++placed;
        }
    }
    return placed;
}

// Places at most one dolphin group per port, on the line to its nearest neighbour, and returns the
// count. Two ports that are each other's nearest can both get a group on the same line.
int PlaceSeaAnimals(GameObject& worldMap, const WorldMapData& map, const PortTable& ports) {
    RegisterSeaLifeTemplates();
    GameObject* holder = GameObject::Create("SeaLife", &worldMap.transform());
    int placed = 0;
    // Midway along the lines between neighbouring ports, where ships pass by.
    const auto& list = ports.Ports();
    for (size_t i = 0; i < list.size(); ++i) {
        // Its own index stands for "no neighbour"; with a single port it remains so and the port
        // is skipped below.
        size_t nearest = i;
        float best = 1e9f;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i) continue;
            const float d = Vector2::Distance(list[i].position, list[j].position);
            if (d < best) {
                best = d;
                nearest = j;
            }
        }
        if (nearest == i) continue;
        // 0.6 is a fallback, tried when the point at 0.35 is unsuitable; the break after a success
        // prevents a second group.
        for (float t : {0.35f, 0.6f}) {
            const Vector2 p = list[i].position + (list[nearest].position - list[i].position) * t;
            // The 600 clearance also rules out short lines: at 0.6 the far port is 0.4 of the line
            // away, so ports closer than 1500 to each other get no group from it.
            if (!OpenWater(map, p, 120, 30) || !ClearOfSpots(ports, p, 600)) continue;
            GameObject* group = Resources::Instantiate("SeaLife/Dolphins", &holder->transform());
            // Every group uses this one template, so a failure here ends the whole pass instead of
            // moving on to the next port.
            if (!group) return placed;
            group->SetName("Dolphins_" + list[i].name);
            group->transform().SetLocalPosition({p.x, WorldMapData::kSeaLevel, p.y});
            group->transform().SetLocalEulerAngles({0, float((i * 71) % 360), 0});
            ++placed;
            break;
        }
    }
    return placed;
}

} // namespace portolan
