#include <cmath>

#include "harbor/ship_models/ship_design.h"
#include "platform/math/mathf.h"
#include <random>

namespace portolan {

namespace {

const Color kWindow(0.08f, 0.1f, 0.14f);
const Color kPipe(0.55f, 0.56f, 0.52f);
const Color kSteel(0.35f, 0.36f, 0.38f);
const Color kOrange(0.95f, 0.45f, 0.08f);
const Color kDark(0.1f, 0.1f, 0.1f);

// Rows of dark windows on the four faces of a block.
void WindowRows(MeshBuilder& details, const Vector3& center, const Vector3& size, float tierHeight, bool front = true,
                bool sides = true) {
    int tiers = std::max(1, int(size.y / tierHeight + 0.5f));
    for (int k = 0; k < tiers; ++k) {
        float y = center.y - size.y * 0.5f + tierHeight * (float(k) + 0.55f);
        if (sides)
            for (float side : {-1.0f, 1.0f})
                details.Box(0, Vector3(center.x + side * (size.x * 0.5f + 0.05f), y, center.z),
                            Vector3(0.1f, tierHeight * 0.32f, size.z * 0.86f), kWindow);
        if (front)
            for (float end : {-1.0f, 1.0f})
                details.Box(0, Vector3(center.x, y, center.z + end * (size.z * 0.5f + 0.05f)),
                            Vector3(size.x * 0.8f, tierHeight * 0.32f, 0.1f), kWindow);
    }
}

// The accommodation block with the wheelhouse on top; returns the wheelhouse floor height.
float House(const ShipDesign& d, ShipMeshes& m, ShipLayout& layout, float aftZ, float length, float halfWidth,
            float tierHeight, float baseY) {
    float y = baseY;
    for (int k = 0; k < d.houseTiers; ++k) {
        // Each tier steps back a little at the front.
        float len = length - float(k) * length * 0.03f;
        Vector3 c(0, y + tierHeight * 0.5f, aftZ + len * 0.5f);
        Vector3 s(halfWidth * 2, tierHeight, len);
        m.body.Block(2, c, s);
        WindowRows(m.details, c, s, tierHeight);
        y += tierHeight;
    }
    const float frontZ = aftZ + length * 0.85f;
    BuildWheelhouse(m, layout, y, frontZ, std::min(length * 0.6f, 9.0f), halfWidth * 0.85f, d.beam * 0.5f);
    layout.houseTop = y + 3.2f;
    layout.houseAftZ = aftZ;
    return y;
}

void Funnel(ShipMeshes& m, ShipLayout& layout, const Vector3& base, float width, float depth, float height, float rake,
            const Color& top) {
    // Raked casing: lean the box aft.
    Quaternion lean = Quaternion::Euler(-rake, 0, 0);
    Vector3 c = base + lean * Vector3(0, height * 0.5f, 0);
    m.body.Box(4, c, Vector3(width, height, depth), Color::White(), lean);
    m.funnelParts.Box(0, base + Vector3(0, 0.6f, 0), Vector3(width * 1.25f, 1.2f, depth * 1.15f));
    Vector3 topCentre = base + lean * Vector3(0, height, 0);
    // The top band stands on the casing along its rake and a few centimetres proud of it: a band
    // flush with the casing's faces fights it in the depth buffer and flickers dark.
    m.details.Box(0, topCentre + lean * Vector3(0, 0.4f, 0), Vector3(width + 0.1f, 0.8f, depth + 0.1f), top, lean);
    m.details.Cylinder(0, topCentre + Vector3(0, 0.6f, 0), width * 0.18f, 1.4f, kDark, 6);
    layout.funnelTops.push_back(topCentre + Vector3(0, 2.0f, 0));
}

void Crane(MeshBuilder& details, const Vector3& base, float height, float boom, float yaw, const Color& c) {
    // The post goes a little into the deck, so its foot shares no plane with the deck fittings.
    details.Box(0, base + Vector3(0, height * 0.5f - 0.05f, 0), Vector3(1.2f, height + 0.1f, 1.2f), c);
    details.Box(0, base + Vector3(0, height + 0.6f, 0), Vector3(2.2f, 1.2f, 2.2f), c);
    Quaternion q = Quaternion::Euler(-35, yaw, 0);
    details.Box(0, base + Vector3(0, height + 0.8f, 0) + q * Vector3(0, 0, boom * 0.5f), Vector3(0.5f, 0.5f, boom), c,
                q);
}

} // namespace

void BuildTankerTop(const ShipDesign& d, ShipMeshes& m, ShipLayout& layout) {
    const float L = d.length, B = d.beam, deck = d.deckHeight;
    const float tier = 2.8f;
    const float houseLen = 0.1f * L + 8;
    const float aft = -L * 0.5f + 0.045f * L;
    // Poop deck raised a little under the house.
    m.body.Block(2, Vector3(0, deck + 0.6f, aft + houseLen * 0.5f - 1), Vector3(B * 0.92f, 1.2f, houseLen + 4));
    House(d, m, layout, aft, houseLen, B * 0.38f, tier, deck + 1.2f);
    // Funnel(s) behind the house.
    float funnelBase = deck + 1.2f + tier * float(d.houseTiers) * 0.6f;
    float funnelHeight = tier * float(d.houseTiers) * 0.55f + 4;
    if (d.funnels == 2) {
        for (float side : {-1.0f, 1.0f})
            Funnel(m, layout, Vector3(side * B * 0.16f, funnelBase, aft + 2.5f), B * 0.12f, houseLen * 0.2f,
                   funnelHeight, 8, kDark);
    } else {
        Funnel(m, layout, Vector3(0, funnelBase, aft + 3), B * 0.22f, houseLen * 0.28f, funnelHeight, 6,
               d.variant == 3 ? Color(0.85f, 0.85f, 0.85f) : kDark);
    }
    // Pipe deck: runs of cargo pipes from the forecastle to the house, a catwalk on the centre line
    // and the manifold amidships.
    const float pipeAft = aft + houseLen + 1, pipeFore = L * 0.5f - 0.12f * L;
    const int pipes = 3 + d.variant;
    for (int i = 0; i < pipes; ++i) {
        float x = (float(i) - float(pipes - 1) * 0.5f) * B * 0.09f + B * 0.12f;
        Quaternion along = Quaternion::Euler(90, 0, 0);
        m.details.Cylinder(0, Vector3(x, deck + 0.8f, pipeAft), 0.35f + 0.05f * float(d.variant), pipeFore - pipeAft,
                           i % 2 ? kPipe : Color(0.3f, 0.5f, 0.35f), 6, along);
    }
    m.details.Box(0, Vector3(-B * 0.08f, deck + 2.2f, (pipeAft + pipeFore) * 0.5f),
                  Vector3(1.4f, 0.2f, pipeFore - pipeAft), kSteel);
    for (float z = pipeAft + 4; z < pipeFore; z += 10)
        m.details.Box(0, Vector3(-B * 0.08f, deck + 1.1f, z), Vector3(0.3f, 2.2f, 0.3f), kSteel);
    const float mid = (pipeAft + pipeFore) * 0.5f;
    for (int k = -1; k <= 1; ++k) {
        Quaternion across = Quaternion::Euler(0, 0, 90);
        m.details.Cylinder(0, Vector3(B * 0.45f, deck + 1.4f, mid + float(k) * 2.2f), 0.3f, B * 0.9f, kPipe, 6, across);
    }
    // Tank domes and hatches in rows, and the cargo-hose cranes at the manifold.
    for (float z = pipeAft + 6; z < pipeFore - 3; z += L * 0.06f)
        for (float side : {-1.0f, 1.0f})
            m.details.Cylinder(0, Vector3(side * B * 0.3f, deck, z), 0.7f, 0.9f, Color(0.7f, 0.7f, 0.68f), 8);
    for (float side : {-1.0f, 1.0f})
        Crane(m.details, Vector3(side * B * 0.35f, deck, mid - 4), 4 + float(d.variant), 8 + float(d.variant) * 2,
              side > 0 ? 200.0f : 160.0f, Color(0.85f, 0.75f, 0.2f));
    if (d.deckCranes) {
        // Kingposts fore and aft of the manifold.
        for (float z : {mid + L * 0.12f, mid - L * 0.12f})
            Crane(m.details, Vector3(0, deck, z), 6, 10, 180, Color(0.8f, 0.8f, 0.78f));
    }
    // Forecastle with foremast.
    const float fcZ = L * 0.5f - 0.06f * L;
    const float fcY = DeckHeightAt(d, HullFraction(d, fcZ));
    m.houseParts.Box(0, Vector3(0, fcY + 5, fcZ - 4), Vector3(0.6f, 10, 0.6f));
    if (d.variant == 3) {
        // The largest tanker carries a helicopter landing square on the foredeck.
        float z = pipeFore - 6;
        m.details.Box(0, Vector3(-B * 0.2f, deck + 2.35f, z), Vector3(B * 0.36f, 0.1f, B * 0.36f),
                      Color(0.2f, 0.45f, 0.25f));
        m.details.Box(0, Vector3(-B * 0.2f, deck + 2.42f, z), Vector3(B * 0.26f, 0.06f, 0.6f), Color::White());
        m.details.Box(0, Vector3(-B * 0.2f - B * 0.08f, deck + 2.42f, z), Vector3(0.6f, 0.06f, B * 0.2f),
                      Color::White());
        m.details.Box(0, Vector3(-B * 0.2f + B * 0.08f, deck + 2.42f, z), Vector3(0.6f, 0.06f, B * 0.2f),
                      Color::White());
    }
    layout.deckCamera = Vector3(B * 0.2f, fcY + 3.5f, fcZ - 2);
    layout.deckCameraYaw = 180;
    layout.deckLights = {Vector3(-B * 0.08f, deck + 4.5f, mid), Vector3(B * 0.3f, deck + 4, pipeAft + 4),
                         Vector3(-B * 0.3f, deck + 4, pipeAft + 4), Vector3(0, fcY + 7, fcZ - 4)};
}

void BuildContainerTop(const ShipDesign& d, ShipMeshes& m, ShipLayout& layout) {
    const float L = d.length, B = d.beam, deck = d.deckHeight;
    const float tier = 2.9f;
    const float houseLen = 0.06f * L + 8;
    float houseAft;
    if (d.bridgeForward)
        houseAft = L * 0.5f - 0.26f * L;
    else if (d.variant == 2)
        houseAft = -L * 0.5f + 0.2f * L;
    else
        houseAft = -L * 0.5f + 0.05f * L;
    House(d, m, layout, houseAft, houseLen, B * 0.32f, tier, deck);
    if (d.bridgeForward) {
        // Engine casing and funnel well aft, apart from the bridge.
        const float casingZ = -L * 0.5f + 0.1f * L;
        m.body.Block(2, Vector3(0, deck + 4, casingZ), Vector3(B * 0.5f, 8, 14));
        Funnel(m, layout, Vector3(0, deck + 8, casingZ), B * 0.3f, 8, 10, 4, kDark);
    } else {
        Funnel(m, layout, Vector3(0, deck + tier * float(d.houseTiers) * 0.7f, houseAft + 1.5f), B * 0.2f,
               houseLen * 0.3f, tier * float(d.houseTiers) * 0.45f + 4, 5, kDark);
    }
    // Hatch covers over the holds, with the containers stacked on them as the cargo.
    const float bay = 13.2f, rowWidth = 2.55f;
    const int rows = std::max(4, int((B - 2) / rowWidth));
    const float foreEnd = L * 0.5f - 0.1f * L;
    const float aftEnd = -L * 0.5f + 0.04f * L;
    // Own generator: the model must not disturb the game's seeded random source.
    std::minstd_rand rng(uint32_t(1000 + int(d.boat)));
    auto pick = [&rng](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo)); };
    const Color palette[] = {{0.75f, 0.15f, 0.12f}, {0.15f, 0.35f, 0.65f}, {0.9f, 0.6f, 0.1f},  {0.2f, 0.5f, 0.3f},
                             {0.85f, 0.85f, 0.82f}, {0.45f, 0.25f, 0.55f}, {0.6f, 0.35f, 0.2f}, {0.2f, 0.6f, 0.7f}};
    for (float z = foreEnd - bay * 0.5f; z - bay * 0.5f > aftEnd; z -= bay + 0.8f) {
        // Leave room for the house and the casing.
        if (std::fabs(z - (houseAft + houseLen * 0.5f)) < houseLen * 0.5f + bay * 0.5f) continue;
        if (d.bridgeForward && z < -L * 0.5f + 0.1f * L + 7 + bay * 0.5f) continue;
        float t = HullFraction(d, z + bay * 0.5f);
        float halfW = HullHalfWidth(d, t) - 0.8f;
        if (halfW < rowWidth * 1.5f) continue;
        int rowsHere = std::min(rows, int(halfW * 2 / rowWidth));
        float y0 = DeckHeightAt(d, HullFraction(d, z));
        m.details.Block(0, Vector3(0, y0 + 0.4f, z), Vector3(rowsHere * rowWidth + 0.4f, 0.8f, bay + 0.4f), kSteel);
        // Stacks in pairs of rows, split in two colour runs to keep the triangle count down.
        for (int r = 0; r < rowsHere; r += 2) {
            int span = std::min(2, rowsHere - r);
            float x = (float(r) + float(span) * 0.5f - float(rowsHere) * 0.5f) * rowWidth;
            int tiers = std::max(1, d.containerTiers - (pick(0, 3) == 0 ? 1 : 0) - (t > 0.85f ? 1 : 0));
            int lower = std::max(1, pick(1, tiers + 1));
            float yBase = y0 + 0.8f;
            Color a = palette[pick(0, 8)], b = palette[pick(0, 8)];
            m.cargo.Block(0, Vector3(x, yBase + tier * float(lower) * 0.5f, z),
                          Vector3(rowWidth * float(span) - 0.15f, tier * float(lower) - 0.05f, bay - 0.3f), a);
            if (tiers > lower)
                m.cargo.Block(0, Vector3(x, yBase + tier * (float(lower) + float(tiers - lower) * 0.5f), z),
                              Vector3(rowWidth * float(span) - 0.15f, tier * float(tiers - lower) - 0.05f, bay - 0.3f),
                              b);
        }
        // Lashing bridge between bays.
        m.details.Box(0, Vector3(0, y0 + 2.5f, z - bay * 0.5f - 0.4f), Vector3(halfW * 2, 0.3f, 0.6f),
                      Color(0.8f, 0.78f, 0.2f));
    }
    if (d.deckCranes) {
        // The feeder carries its own cranes on the port side.
        for (float z : {L * 0.18f, -L * 0.06f})
            Crane(m.details, Vector3(-B * 0.42f, deck, z), 10, 16, 150, Color(0.9f, 0.75f, 0.15f));
    }
    const float fcZ = L * 0.5f - 0.05f * L;
    const float fcY = DeckHeightAt(d, HullFraction(d, fcZ));
    m.houseParts.Box(0, Vector3(0, fcY + 5, fcZ - 3), Vector3(0.6f, 10, 0.6f));
    m.details.Box(0, Vector3(0, fcY + 1.5f, fcZ - 8), Vector3(B * 0.7f, 3, 1.2f), kSteel); // breakwater
    // Up on the forecastle's lamp post, looking aft over the stacks.
    layout.deckCamera = Vector3(B * 0.3f, deck + tier * float(d.containerTiers) + 4.5f, fcZ + 1);
    layout.deckCameraYaw = 180;
    layout.deckLights = {Vector3(B * 0.35f, deck + tier * float(d.containerTiers) + 3, 0),
                         Vector3(-B * 0.35f, deck + tier * float(d.containerTiers) + 3, L * 0.25f),
                         Vector3(0, fcY + 7, fcZ - 3)};
}

void BuildCruiseTop(const ShipDesign& d, ShipMeshes& m, ShipLayout& layout) {
    const float L = d.length, B = d.beam, deck = d.deckHeight;
    const float tier = 2.9f;
    const float aft = -L * 0.5f + 0.03f * L;
    const float fore = L * 0.5f - 0.16f * L;
    // The bridge sits on the front of the decks, a few decks below the top; the decks from there
    // up stand back so the wheelhouse is open on three sides.
    const int bridgeDeck = std::max(3, d.houseTiers - 3);
    const float bridgeY = deck + tier * float(bridgeDeck);
    const float bridgeFront = fore - float(bridgeDeck) * 0.9f + 0.5f;
    float y = deck;
    for (int k = 0; k < d.houseTiers; ++k) {
        // Terraces step back at the stern near the top; the front steps back every deck.
        float frontZ = fore - float(k) * 0.9f - (k >= bridgeDeck ? 10.0f : 0.0f);
        float backZ = aft + (k > d.houseTiers - 4 ? float(k - d.houseTiers + 4) * L * 0.04f : 0.0f);
        // The lowest deck overhangs the hull's sides a little: where the sheer lifts the hull
        // above the deck line, a flush wall would share the hull's plane and its paint would
        // flicker through, and a wall set inside would leave a strip of deck too thin to draw
        // steadily. It has a floor, so the overhang shows no gap from below.
        float halfW = B * 0.5f + (k == 0 ? 0.1f : -0.3f);
        Vector3 c(0, y + tier * 0.5f, (frontZ + backZ) * 0.5f);
        Vector3 s(halfW * 2, tier, frontZ - backZ);
        if (k == 0)
            m.body.Box(2, c, s);
        else
            m.body.Block(2, c, s);
        // Balcony rows along the sides; promenade windows low down.
        for (float side : {-1.0f, 1.0f})
            m.details.Box(0, Vector3(side * (halfW + 0.06f), y + tier * 0.5f, c.z),
                          Vector3(0.12f, tier * 0.45f, s.z * 0.9f), k < 2 ? Color(0.15f, 0.25f, 0.35f) : kWindow);
        m.details.Box(0, Vector3(0, y + tier * 0.5f, frontZ + 0.06f), Vector3(halfW * 1.6f, tier * 0.45f, 0.12f),
                      kWindow);
        m.details.Box(0, Vector3(0, y + tier * 0.5f, backZ - 0.06f), Vector3(halfW * 1.6f, tier * 0.45f, 0.12f),
                      kWindow);
        y += tier;
    }
    // Lifeboats in a row on each side, hung out from the lower decks, their inner sides clear of
    // the balcony rows' faces.
    const float boatY = deck + tier * 1.2f;
    const int boats = 6 + 2 * d.variant;
    for (int i = 0; i < boats; ++i) {
        float z = aft + L * 0.2f + (fore - aft - L * 0.3f) * float(i) / float(boats - 1);
        for (float side : {-1.0f, 1.0f}) {
            m.details.Box(0, Vector3(side * (B * 0.5f + 1.05f), boatY, z), Vector3(2.6f, 2.2f, 8.5f), kOrange);
            m.details.Box(0, Vector3(side * (B * 0.5f + 1.05f), boatY + 1.3f, z), Vector3(2.2f, 0.5f, 7.5f),
                          Color::White());
        }
    }
    // Hull portholes.
    for (float side : {-1.0f, 1.0f})
        m.details.Box(0, Vector3(side * (B * 0.5f + 0.04f), deck * 0.6f, (aft + fore) * 0.5f),
                      Vector3(0.1f, 0.5f, (fore - aft) * 0.9f), kWindow);
    BuildWheelhouse(m, layout, bridgeY, bridgeFront + 2.5f, 7, B * 0.3f, B * 0.5f + 1.5f);
    // Sun deck: planking (the deck paint), pools, and funnels aft.
    const float top = y;
    {
        const int k = d.houseTiers - 1;
        const float frontZ = fore - float(k) * 0.9f - 10.0f;
        const float backZ = aft + 3.0f * L * 0.04f;
        m.body.Block(3, Vector3(0, top + 0.05f, (frontZ + backZ) * 0.5f),
                     Vector3(B - 1.2f, 0.1f, frontZ - backZ - 0.6f));
    }
    layout.houseTop = top;
    layout.houseAftZ = aft;
    m.details.Box(0, Vector3(0, top + 0.15f, L * 0.02f), Vector3(B * 0.35f, 0.2f, L * 0.08f), Color(0.3f, 0.7f, 0.85f));
    m.details.Box(0, Vector3(0, top + 0.15f, -L * 0.14f), Vector3(B * 0.25f, 0.2f, L * 0.05f),
                  Color(0.3f, 0.7f, 0.85f));
    const float funnelZ = aft + L * 0.18f;
    if (d.funnels == 2) {
        for (float side : {-1.0f, 1.0f})
            Funnel(m, layout, Vector3(side * B * 0.2f, top, funnelZ), B * 0.12f, L * 0.05f, 9, 12, kDark);
    } else {
        Funnel(m, layout, Vector3(0, top, funnelZ), B * 0.3f, L * 0.07f, 8 + 2 * float(d.variant), 14, kDark);
    }
    // A water slide curls beside the funnel on the two larger ships.
    if (d.variant >= 1)
        for (int k = 0; k < 10; ++k) {
            float a = float(k) * 0.7f;
            m.details.Box(
                0, Vector3(B * 0.3f + std::cos(a) * 3, top + 8 - float(k) * 0.8f, funnelZ + 12 + std::sin(a) * 3),
                Vector3(1.2f, 0.6f, 1.2f), Color(0.95f, 0.8f, 0.1f));
        }
    // On the sun deck by the pools, looking aft to the funnels and the slide.
    layout.deckCamera = Vector3(-B * 0.35f, top + 2.2f, L * 0.02f);
    layout.deckCameraYaw = 165;
    for (int i = 0; i < 6; ++i)
        layout.deckLights.push_back(
            Vector3(i % 2 ? B * 0.4f : -B * 0.4f, top + 1.5f, aft + (fore - aft) * float(i) / 5.0f));
}

} // namespace portolan
