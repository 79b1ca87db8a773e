/*
 * Holds the table of ship designs and builds the parts that every kind of ship can share, the hull
 * and the wheelhouse. HullHalfWidth and DeckHeightAt describe the hull as curves over the fraction
 * from stern to bow; BuildHull samples them into cross-sections and joins neighbours with quads.
 * BuildWheelhouse places its boxes and panes relative to a floor height and a front z, and records
 * in the layout where the bridge and mast ended up. Paintable faces get white vertex colours, so
 * the material's paint shows unchanged, while unpainted details carry their own colour.
 */
#include <array>
#include <cmath>

#include "harbor/ship_models/ship_design.h"
#include "platform/math/mathf.h"
#include "ship/ship_engine_templates.h"

namespace portolan {

namespace {

Color Rgb(float r, float g, float b) {
    return Color(r, g, b, 1);
}

// Length, beam and draft come from the engine tuning, so the model has the size the tuning gives
// the ship. The sheer starts at 30% of the deck height, 2.1 m for a 7 m deck; callers may override
// it along with the remaining defaults.
ShipDesign Make(BoatName boat, BoatCategory category, int variant, float deck, const char* name) {
    ShipDesign d;
    const ShipEngineTuning& t = ShipEngineTuningOf(boat);
    d.boat = boat;
    d.category = category;
    d.variant = variant;
    d.length = t.length;
    d.beam = t.beam;
    d.draft = t.draft;
    d.deckHeight = deck;
    d.bowSheer = deck * 0.3f;
    d.hullName = name;
    return d;
}

// Each block fills the slot of its own BoatName, so the order of the blocks is free but the enum
// values must run from 0 to kShipCount - 1. A slot left unfilled would keep the ShipDesign
// defaults, a 100 m tanker.
std::array<ShipDesign, kShipCount> BuildDesigns() {
    std::array<ShipDesign, kShipCount> all;
    const Color red = Rgb(0.55f, 0.12f, 0.10f), white = Rgb(0.93f, 0.93f, 0.9f);
    // Container ships: hull colours of the liner trade, bridge aft on the smaller three, forward on
    // the largest.
    {
        ShipDesign d = Make(BoatName::Container_Ship_0, BoatCategory::Container, 0, 7, "MARE NOSTRUM");
        d.bowStart = 0.68f;
        d.houseTiers = 3;
        d.containerTiers = 3;
        d.deckCranes = true;
        d.paint[0] = Rgb(0.12f, 0.35f, 0.22f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.3f, 0.32f, 0.3f);
        d.paint[4] = Rgb(0.12f, 0.35f, 0.22f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Container_Ship_2, BoatCategory::Container, 1, 9, "LEVANT TRADER");
        d.bowStart = 0.68f;
        d.houseTiers = 4;
        d.containerTiers = 4;
        d.paint[0] = Rgb(0.13f, 0.2f, 0.42f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.32f, 0.32f, 0.34f);
        d.paint[4] = Rgb(0.85f, 0.55f, 0.1f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Container_Ship_3, BoatCategory::Container, 2, 11, "ADRIATIC STAR");
        d.bowStart = 0.66f;
        d.houseTiers = 5;
        d.containerTiers = 5;
        d.paint[0] = Rgb(0.55f, 0.55f, 0.57f);
        d.paint[1] = Rgb(0.15f, 0.15f, 0.17f);
        d.paint[2] = white;
        d.paint[3] = Rgb(0.3f, 0.3f, 0.3f);
        d.paint[4] = Rgb(0.1f, 0.3f, 0.6f);
        all[size_t(d.boat)] = d;
    }
    {
        // The one design with its bridge forward; its 14 m deck gives a sheer of 4.2 m.
        ShipDesign d = Make(BoatName::Container_Ship_5, BoatCategory::Container, 3, 14, "TOLVEK COLOSSUS");
        d.bowStart = 0.64f;
        d.houseTiers = 7;
        d.containerTiers = 7;
        d.bridgeForward = true;
        d.paint[0] = Rgb(0.08f, 0.12f, 0.22f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.3f, 0.3f, 0.32f);
        d.paint[4] = Rgb(0.08f, 0.12f, 0.22f);
        all[size_t(d.boat)] = d;
    }
    // Cruise ships: white towers of decks on a dark or white hull.
    {
        ShipDesign d = Make(BoatName::Cruise_Ship_2, BoatCategory::Cruise, 0, 9, "AURORA");
        d.bowStart = 0.6f;
        d.houseTiers = 7;
        d.funnels = 1;
        // Replaces the 2.7 m that Make derives from the 9 m deck. The other cruise ships also use
        // 2 m, which keeps their decks flatter than their height would make them.
        d.bowSheer = 2;
        d.paint[0] = Rgb(0.1f, 0.16f, 0.36f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.62f, 0.45f, 0.28f);
        d.paint[4] = Rgb(0.8f, 0.15f, 0.12f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Cruise_Ship_3, BoatCategory::Cruise, 1, 11, "SERENISSIMA");
        d.bowStart = 0.58f;
        d.houseTiers = 10;
        d.funnels = 1;
        d.bowSheer = 2;
        d.paint[0] = white;
        d.paint[1] = Rgb(0.1f, 0.2f, 0.5f);
        d.paint[2] = white;
        d.paint[3] = Rgb(0.62f, 0.45f, 0.28f);
        d.paint[4] = Rgb(0.1f, 0.3f, 0.65f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Cruise_Ship_4, BoatCategory::Cruise, 2, 12, "TOLVEK MAJESTY");
        d.bowStart = 0.58f;
        d.houseTiers = 12;
        d.funnels = 2;
        d.bowSheer = 2;
        d.paint[0] = Rgb(0.05f, 0.05f, 0.07f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.62f, 0.45f, 0.28f);
        d.paint[4] = Rgb(0.85f, 0.68f, 0.2f);
        all[size_t(d.boat)] = d;
    }
    // Tankers: long low hulls, red or black, with a white house aft.
    {
        // Tankers keep the default bowStart of 0.72, apart from the largest, whose full width runs
        // on to 0.76.
        ShipDesign d = Make(BoatName::Tanker_Ship_0, BoatCategory::Tanker, 0, 6.5f, "SALAMIS");
        d.houseTiers = 3;
        d.funnels = 1;
        d.paint[0] = Rgb(0.62f, 0.12f, 0.1f);
        d.paint[1] = Rgb(0.2f, 0.1f, 0.1f);
        d.paint[2] = white;
        d.paint[3] = Rgb(0.32f, 0.4f, 0.3f);
        d.paint[4] = Rgb(0.15f, 0.15f, 0.15f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Tanker_Ship_2, BoatCategory::Tanker, 1, 7, "CYRENE");
        d.houseTiers = 4;
        d.funnels = 1;
        d.deckCranes = true;
        d.paint[0] = Rgb(0.1f, 0.1f, 0.12f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.45f, 0.2f, 0.15f);
        d.paint[4] = Rgb(0.9f, 0.75f, 0.15f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Tanker_Ship_3, BoatCategory::Tanker, 2, 10, "CARTHAGE SPIRIT");
        d.houseTiers = 5;
        d.funnels = 2;
        d.paint[0] = Rgb(0.55f, 0.2f, 0.1f);
        d.paint[1] = Rgb(0.15f, 0.15f, 0.15f);
        d.paint[2] = white;
        d.paint[3] = Rgb(0.3f, 0.42f, 0.35f);
        d.paint[4] = Rgb(0.85f, 0.85f, 0.85f);
        all[size_t(d.boat)] = d;
    }
    {
        ShipDesign d = Make(BoatName::Tanker_Ship_4, BoatCategory::Tanker, 3, 13, "TOLVEK TITAN");
        d.houseTiers = 6;
        d.funnels = 1;
        d.deckCranes = true;
        d.bowStart = 0.76f;
        d.paint[0] = Rgb(0.2f, 0.24f, 0.28f);
        d.paint[1] = red;
        d.paint[2] = white;
        d.paint[3] = Rgb(0.45f, 0.22f, 0.16f);
        d.paint[4] = Rgb(0.75f, 0.1f, 0.1f);
        all[size_t(d.boat)] = d;
    }
    return all;
}

} // namespace

const ShipDesign& ShipDesignOf(BoatName boat) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    static const std::array<ShipDesign, kShipCount> designs = BuildDesigns();
    int i = int(boat);
    // A value outside the table falls back to the first tanker instead of reading past the array.
    return designs[size_t(i >= 0 && i < kShipCount ? i : int(BoatName::Tanker_Ship_0))];
}

float HullHalfWidth(const ShipDesign& d, float t) {
    t = Mathf::Clamp01(t);
    const float half = d.beam * 0.5f;
    // The stern starts at 80% of full width and reaches it at t = 0.06. At t = 0.015 the root is
    // 0.5, which gives 90%. Both branches meet at full width, so the side has no step.
    if (t < 0.06f) return half * (0.8f + 0.2f * std::sqrt(t / 0.06f));
    if (t <= d.bowStart) return half;
    const float s = (t - d.bowStart) / (1.0f - d.bowStart);
    // s runs from 0 at bowStart to 1 at the tip, so bowStart must stay below 1. Halfway, s = 0.5
    // leaves about 88% of the width. The inner max keeps rounding from putting a negative number
    // under the root; the outer one keeps the stem from closing to a line, with a half width of
    // 0.24 m for a 16 m beam.
    return std::max(half * std::sqrt(std::max(0.0f, 1.0f - std::pow(s, 2.2f))), d.beam * 0.015f);
}

float DeckHeightAt(const ShipDesign& d, float t) {
    // The rise begins at t = 0.55 and is quadratic, so it leaves the level deck without a kink. At
    // t = 0.775, s is 0.5 and a quarter of the sheer is added.
    const float s = Mathf::Clamp01((t - 0.55f) / 0.45f);
    // Lifts the deck by 0.3 m at the very stern, fading to nothing at t = 0.08.
    const float aft = Mathf::Clamp01((0.08f - t) / 0.08f);
    return d.deckHeight + d.bowSheer * s * s + 0.3f * aft;
}

void BuildHull(const ShipDesign& d, ShipMeshes& m) {
    constexpr int kStations = 30;
    // The modelled underwater part goes no deeper than 3 m, whatever the draft.
    const float bottom = -std::min(d.draft, 3.0f);
    // The painted band ends at 15% of the deck height but no higher than 1.2 m: a 7 m deck gives
    // 1.05 m, a 9 m deck the full 1.2 m.
    const float bootTop = std::min(1.2f, d.deckHeight * 0.15f);
    const float rake = d.length * 0.03f;
    // One cross-section of the hull: left and right points at the deck edge, at the top of the
    // boot-top band and at the lower edge.
    struct Station {
        Vector3 deckL, deckR, bootL, bootR, keelL, keelR;
    };
    // One more section than gaps, since each strip of hull lies between two neighbours.
    std::array<Station, kStations + 1> st;
    for (int i = 0; i <= kStations; ++i) {
        // Stations crowd toward the bow, where the lines curve.
        float u = float(i) / kStations;
        float t = u < 0.5f ? u * 0.9f : 0.45f + (u - 0.5f) * 1.1f;
        float z = -d.length * 0.5f + t * d.length;
        float s = Mathf::Clamp01((t - d.bowStart) / (1.0f - d.bowStart));
        float wDeck = HullHalfWidth(d, t);
        // The bow flares: at the tip the boot-top line has 70% of the deck's width, and the keel
        // line narrows further.
        float wBoot = wDeck * (1.0f - 0.3f * s);
        // The stern factor climbs from 0.55 to 0.85 at t = 0.1, where it meets the constant used
        // for the rest of the hull.
        float wKeel = wBoot * (t < 0.1f ? 0.55f + 3.0f * t : 0.85f) * (1.0f - 0.3f * s);
        float y = DeckHeightAt(d, t);
        // The lower lines fall back behind the deck edge with the square of s, so the rake sets in
        // smoothly at bowStart. For a 100 m ship they end 3 m and 4.8 m behind the tip.
        float zBoot = z - rake * s * s, zKeel = z - 1.6f * rake * s * s;
        st[size_t(i)] = {{-wDeck, y, z},          {wDeck, y, z},           {-wBoot, bootTop, zBoot},
                         {wBoot, bootTop, zBoot}, {-wKeel, bottom, zKeel}, {wKeel, bottom, zKeel}};
    }
    for (int i = 0; i < kStations; ++i) {
        const Station& a = st[size_t(i)];
        const Station& b = st[size_t(i + 1)];
        // Topsides (Material0) and the boot-top band (Material1) on both sides.
        m.body.Quad(0, a.bootR, a.deckR, b.deckR, b.bootR, Color::White(), {1, 0, 0.3f});
        m.body.Quad(0, a.bootL, a.deckL, b.deckL, b.bootL, Color::White(), {-1, 0, 0.3f});
        // The facing vectors need only be roughly right: they choose the outer side, and Quad
        // takes the actual normal from the corners.
        m.body.Quad(1, a.keelR, a.bootR, b.bootR, b.keelR, Color::White(), {1, -0.2f, 0.3f});
        m.body.Quad(1, a.keelL, a.bootL, b.bootL, b.keelL, Color::White(), {-1, -0.2f, 0.3f});
        // Deck (Material3).
        m.body.Quad(3, a.deckL, b.deckL, b.deckR, a.deckR, Color::White(), Vector3::Up());
    }
    // Bow stem closes the two sides; transom closes the stern.
    const Station& bow = st[kStations];
    // HullHalfWidth never returns zero, so the stem is a narrow face that needs closing just like
    // the transom.
    m.body.Quad(0, bow.bootL, bow.deckL, bow.deckR, bow.bootR, Color::White(), Vector3::Forward());
    m.body.Quad(1, bow.keelL, bow.bootL, bow.bootR, bow.keelR, Color::White(), Vector3::Forward());
    const Station& stern = st[0];
    m.body.Quad(0, stern.bootL, stern.deckL, stern.deckR, stern.bootR, Color::White(), Vector3::Back());
    m.body.Quad(1, stern.keelL, stern.bootL, stern.bootR, stern.keelR, Color::White(), Vector3::Back());

    // Bulwark along the forecastle, following the hull colour, and a white sheer line.
    const float bulwark = std::max(1.0f, d.deckHeight * 0.12f);
    for (int i = 0; i < kStations; ++i) {
        const Station& a = st[size_t(i)];
        const Station& b = st[size_t(i + 1)];
        // The deck points are not raked, so their z gives back the station's fraction. The aft end
        // of each strip decides whether it carries a bulwark.
        float t = HullFraction(d, a.deckR.z);
        if (t > 0.78f) {
            Vector3 up(0, bulwark, 0);
            // Each side is laid twice with opposite facings, because the plate has no thickness
            // and must show from the sea and from the deck.
            m.trim.Quad(0, a.deckR, a.deckR + up, b.deckR + up, b.deckR, Color::White(), {1, 0, 0.2f});
            m.trim.Quad(0, a.deckR, a.deckR + up, b.deckR + up, b.deckR, Color::White(), {-1, 0, -0.2f});
            m.trim.Quad(0, a.deckL, a.deckL + up, b.deckL + up, b.deckL, Color::White(), {-1, 0, 0.2f});
            m.trim.Quad(0, a.deckL, a.deckL + up, b.deckL + up, b.deckL, Color::White(), {1, 0, -0.2f});
        }
        // A thin stripe just under the deck edge.
        Vector3 off(0.05f, 0, 0), down(0, -0.45f, 0);
        // The 5 cm offset keeps the stripe off the hull side, where two faces in one plane would
        // flicker.
        m.details.Quad(0, a.deckR + down + off, a.deckR + off, b.deckR + off, b.deckR + down + off,
                       Color(0.92f, 0.92f, 0.9f), {1, 0, 0});
        m.details.Quad(0, a.deckL + down - off, a.deckL - off, b.deckL - off, b.deckL + down - off,
                       Color(0.92f, 0.92f, 0.9f), {-1, 0, 0});
    }
    const Vector3 bowDeck = (bow.deckL + bow.deckR) * 0.5f;
    // Bow flagstaff stub and the anchor windlasses on the forecastle.
    m.details.Cylinder(0, bowDeck + Vector3(0, 0, -1.5f), 0.12f, 4.0f, Color(0.85f, 0.85f, 0.85f), 5);
    for (float side : {-1.0f, 1.0f}) {
        // Places the pair 7% of the length behind the bow, less another 2 m: on a 100 m ship, z =
        // 43 and the drums stand at 41.
        float z = d.length * 0.5f - d.length * 0.07f;
        float y = DeckHeightAt(d, HullFraction(d, z));
        m.details.Cylinder(0, Vector3(side * d.beam * 0.18f, y, z - 2), 0.9f, 1.2f, Color(0.2f, 0.35f, 0.25f), 8);
    }
}

void BuildWheelhouse(ShipMeshes& m, ShipLayout& layout, float floorY, float frontZ, float depth, float halfWidth,
                     float wingHalfWidth) {
    // Heights above floorY: wall up to 0.9, an open window band up to 2.6, then wall again up to
    // the roof at 3.0.
    const float wall = 0.3f, sill = 0.9f, windowTop = 2.6f, height = 3.0f;
    const float backZ = frontZ - depth;
    // Floor, roof, back wall and the walls under and over the window band (Material2): thin boxes,
    // so they show from inside as well.
    m.body.Box(2, Vector3(0, floorY + height, frontZ - depth * 0.5f),
               Vector3(halfWidth * 2 + 0.6f, 0.35f, depth + 0.6f));
    m.body.Box(2, Vector3(0, floorY + height * 0.5f, backZ), Vector3(halfWidth * 2, height, wall));
    for (float y0 : {0.0f, windowTop}) {
        // The lower strip is 0.9 m high and the upper one 0.4 m. The comparison is exact because
        // y0 is one of the two listed values.
        float h = y0 == 0 ? sill : height - windowTop;
        m.body.Box(2, Vector3(0, floorY + y0 + h * 0.5f, frontZ), Vector3(halfWidth * 2, h, wall));
        for (float side : {-1.0f, 1.0f})
            m.body.Box(2, Vector3(side * halfWidth, floorY + y0 + h * 0.5f, frontZ - depth * 0.5f),
                       Vector3(wall, h, depth));
    }
    // Window pillars (details) and outward-facing glass (the glowing windows): from inside the
    // glass is culled, so the bridge camera looks out through it.
    const Color frame(0.2f, 0.22f, 0.25f);
    const float band = windowTop - sill, yMid = floorY + sill + band * 0.5f;
    // An odd number of panes puts a pane, not a pillar, on the centre line the helmsman looks along.
    int panes = std::max(3, int(halfWidth * 2 / 2.2f)) | 1;
    // Both ends get a pillar, hence one more than there are panes: with 5 panes and a half width
    // of 5 they stand at -5, -3, -1, 1, 3 and 5.
    for (int i = 0; i <= panes; ++i) {
        float x = -halfWidth + 2 * halfWidth * float(i) / float(panes);
        m.details.Box(0, Vector3(x, yMid, frontZ), Vector3(0.25f, band, wall + 0.25f), frame);
    }
    // The glass hangs 6 cm outside the wall's outer face. The pillars reach 12.5 cm beyond it, so
    // they still stand out in front of the single pane-wide quad.
    const float gy0 = floorY + sill, gy1 = floorY + windowTop, gz = frontZ + wall * 0.5f + 0.06f;
    m.windows.Quad(0, {-halfWidth, gy0, gz}, {-halfWidth, gy1, gz}, {halfWidth, gy1, gz}, {halfWidth, gy0, gz},
                   Color::White(), Vector3::Forward());
    // The side glass stops short of the front and back corners. A wing is added only where
    // wingHalfWidth exceeds halfWidth: with 8 and 5 it is 3 m wide and centred at 6.5.
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (halfWidth + wall * 0.5f + 0.06f);
        m.windows.Quad(0, {x, gy0, frontZ - 0.4f}, {x, gy1, frontZ - 0.4f}, {x, gy1, backZ + 0.6f},
                       {x, gy0, backZ + 0.6f}, Color::White(), {side, 0, 0});
        // Bridge wings out to the ship's side (they follow Material2), a little under the deck
        // they leave from and behind its front, so they share no face with it.
        if (wingHalfWidth > halfWidth)
            m.houseParts.Box(0, Vector3(side * (halfWidth + wingHalfWidth) * 0.5f, floorY - 0.25f, frontZ - 1.55f),
                             Vector3(wingHalfWidth - halfWidth, 0.4f, 3.0f));
    }
    // Ceiling lamps and console screens glow with the windows at night, seen from inside.
    for (float x : {-halfWidth * 0.5f, halfWidth * 0.5f}) {
        // The underside of the roof box is at 2.825 m above the floor, so lamps at 2.8 hang just
        // below it and are not buried.
        const float y = floorY + height - 0.2f, z0 = frontZ - depth * 0.75f, z1 = frontZ - 1.0f;
        m.windows.Quad(0, {x - 0.3f, y, z0}, {x - 0.3f, y, z1}, {x + 0.3f, y, z1}, {x + 0.3f, y, z0}, Color::White(),
                       Vector3::Down());
    }
    for (float x : {-halfWidth * 0.6f, -halfWidth * 0.2f, halfWidth * 0.2f, halfWidth * 0.6f}) {
        // The console's aft face is at frontZ - 1.6; the screens sit 3 cm behind it and end just
        // under its 0.9 m top.
        const float y0 = floorY + 0.6f, y1 = floorY + 0.88f, z = frontZ - 1.63f;
        m.windows.Quad(0, {x - 0.4f, y0, z}, {x - 0.4f, y1, z}, {x + 0.4f, y1, z}, {x + 0.4f, y0, z}, Color::White(),
                       Vector3::Back());
    }
    // Console across the front and a chart table behind.
    m.details.Box(0, Vector3(0, floorY + 0.45f, frontZ - 1.2f), Vector3(halfWidth * 1.2f, 0.9f, 0.8f),
                  Color(0.25f, 0.27f, 0.3f));
    // This panel sinks 1 cm into the console top, so no gap shows between them.
    m.details.Box(0, Vector3(0, floorY + 0.92f, frontZ - 1.0f), Vector3(halfWidth * 1.1f, 0.06f, 0.5f),
                  Color(0.1f, 0.5f, 0.45f));
    m.details.Box(0, Vector3(halfWidth * 0.5f, floorY + 0.5f, backZ + 1.2f), Vector3(2.0f, 1.0f, 1.2f),
                  Color(0.4f, 0.3f, 0.2f));
    // Later parts and cameras can be placed from these values. The front z is moved in by half the
    // wall thickness to give the inner face.
    layout.bridgeFloor = Vector3(0, floorY, frontZ - depth * 0.5f);
    layout.bridgeFrontZ = frontZ - wall * 0.5f;
    layout.bridgeHalfWidth = halfWidth;
    // Radar mast on the roof.
    const float roof = floorY + height + 0.2f;
    // The pole is 5 m high with a yard across it at 4.2 m. Both follow the superstructure paint,
    // while the scanner bar above keeps its own colour.
    m.houseParts.Box(0, Vector3(0, roof + 2.5f, frontZ - depth * 0.6f), Vector3(0.5f, 5.0f, 0.5f));
    m.houseParts.Box(0, Vector3(0, roof + 4.2f, frontZ - depth * 0.6f), Vector3(halfWidth * 1.2f, 0.25f, 0.3f));
    m.details.Box(0, Vector3(0, roof + 5.3f, frontZ - depth * 0.6f), Vector3(3.0f, 0.25f, 0.4f),
                  Color(0.9f, 0.9f, 0.9f));
    // Lies above the scanner bar, 9 m over the wheelhouse floor.
    layout.mastTop = Vector3(0, roof + 5.8f, frontZ - depth * 0.6f);
}

} // namespace portolan
