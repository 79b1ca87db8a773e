/*
 * Checks the map projection and the shipped height map against real geography. Named places are
 * given in degrees, turned into world units by ToWorld, and then looked up in the map as land,
 * water or height. The first two tests use projection arithmetic alone; the later ones load the
 * content map and stop at once if it is missing. Coasts are judged by a lattice search around the
 * projected point, so a harbour need not fall on an exact height sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"
#include "world_content.h"

namespace portolan {
namespace {

struct Place {
    const char* name;
    double longitude, latitude;
};

// Distance from p to the nearest point of the wanted kind, searched on a 10-unit lattice out to reach.
float DistanceTo(const WorldMapData& map, Vector2 p, bool land, float reach) {
    // Stays infinite when nothing of the wanted kind lies within reach, so upper-bound checks fail
    // and lower-bound checks pass.
    float best = INFINITY;
    for (float dz = -reach; dz <= reach; dz += 10.0f)
        for (float dx = -reach; dx <= reach; dx += 10.0f) {
            float d = std::sqrt(dx * dx + dz * dz);
            // Corners of the square beyond the reach are dropped, and the map is asked only about
            // points that could improve the result.
            if (d > reach || d >= best) continue;
            if (map.IsLand(p.x + dx, p.y + dz) == land) best = d;
        }
    return best;
}

TEST(MapProjectionTest, FitsTheWholeSeaWithAMargin) {
    const Place extremes[] = {
        {"Strait of Gibraltar", -5.6, 35.95},
        {"Iskenderun, the Levant's corner", 36.2, 36.6},
        {"Bosphorus, Black Sea end", 29.1, 41.25},
        {"Trieste, head of the Adriatic", 13.75, 45.65},
        {"Gulf of Sidra", 19.0, 30.3},
        {"Nile delta", 31.0, 31.5},
    };
    for (const Place& p : extremes) {
        Vector2 w = MapProjection::ToWorld(p.longitude, p.latitude);
        // The absolute value tests west and east against the one bound, which relies on the map
        // being centred on zero.
        EXPECT_LT(std::fabs(w.x), MapProjection::kMaxX - 1000.0f) << p.name;
        EXPECT_LT(std::fabs(w.y), MapProjection::kMaxZ - 800.0f) << p.name;
    }
}

TEST(MapProjectionTest, ScalesEastWestByTheReferenceLatitude) {
    Vector2 origin = MapProjection::ToWorld(15.25, 38.0);
    EXPECT_NEAR(origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-3f);
    Vector2 east = MapProjection::ToWorld(16.25, 38.0), north = MapProjection::ToWorld(15.25, 39.0);
    EXPECT_NEAR(north.y, 1140.0f, 1e-2f);
    // A degree of longitude shrinks by the cosine of 38 degrees, about 0.788, so it spans about
    // 898 units where a degree of latitude spans 1140.
    EXPECT_NEAR(east.x, 1140.0f * std::cos(38.0 * 3.14159265358979 / 180.0), 1e-2f);

    Vector2 geo = MapProjection::ToGeo(MapProjection::ToWorld(-4.415, 36.715));
    EXPECT_NEAR(geo.x, -4.415f, 1e-4f);
    EXPECT_NEAR(geo.y, 36.715f, 1e-4f);

    Vector2 corner = MapProjection::ToMapPicture({MapProjection::kMaxX, MapProjection::kMinZ});
    EXPECT_FLOAT_EQ(corner.x, 2075.0f);
    EXPECT_FLOAT_EQ(corner.y, -1024.0f);
}

TEST(MapProjectionTest, CoastalCitiesLandOnTheCoast) {
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    const Place cities[] = {
        {"Barcelona", 2.17, 41.38},
        {"Marseille", 5.37, 43.30},
        {"Genoa", 8.93, 44.41},
        {"Naples", 14.25, 40.84},
        {"Palermo", 13.36, 38.12},
        {"Piraeus", 23.64, 37.95},
        {"Heraklion", 25.14, 35.34},
        {"Alexandria", 29.92, 31.20},
        {"Beirut", 35.50, 33.90},
        {"Algiers", 3.06, 36.77},
        {"Tunis (La Goulette)", 10.30, 36.81},
        {"Tripoli", 13.18, 32.89},
        {"Izmir", 27.14, 38.42},
        {"Split", 16.44, 43.51},
        {"Valletta", 14.51, 35.90},
    };
    for (const Place& c : cities) {
        Vector2 p = MapProjection::ToWorld(c.longitude, c.latitude);
        // Within about two height samples of land and ten of the sea (real harbours sit in small bays).
        EXPECT_LE(DistanceTo(map, p, true, 200.0f), 40.0f) << c.name;
        // The search goes past the accepted 200 units so that a failure can report how far away
        // the water really is.
        EXPECT_LE(DistanceTo(map, p, false, 400.0f), 200.0f) << c.name;
    }
}

TEST(MapProjectionTest, InlandCitiesAreHighAndDry) {
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    const Place cities[] = {{"Madrid", -3.70, 40.42},
                            {"Cairo", 31.24, 30.04},
                            {"Ankara", 32.85, 39.93},
                            {"Florence", 11.25, 43.77},
                            {"Sofia", 23.32, 42.70}};
    for (const Place& c : cities) {
        Vector2 p = MapProjection::ToWorld(c.longitude, c.latitude);
        // Reach and limit are equal, so this passes only if the search finds no water at all and
        // returns infinity.
        EXPECT_GT(DistanceTo(map, p, false, 400.0f), 400.0f) << c.name;
        EXPECT_GT(map.HeightAt(p.x, p.y) - WorldMapData::kSeaLevel, 20.0f) << c.name;
    }
}

TEST(MapProjectionTest, OpenSeasAreDeepWater) {
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    const Place seas[] = {{"Ionian Sea", 18.5, 36.5},   {"Tyrrhenian Sea", 12.0, 40.0}, {"Levantine Sea", 30.0, 33.5},
                          {"Balearic Sea", 4.5, 41.0},  {"Alboran Sea", -3.5, 36.1},    {"Libyan Sea", 25.0, 34.0},
                          {"Adriatic Sea", 15.0, 43.0}, {"Black Sea", 33.0, 43.5}};
    for (const Place& s : seas) {
        Vector2 p = MapProjection::ToWorld(s.longitude, s.latitude);
        EXPECT_TRUE(map.IsWater(p.x, p.y, 100.0f)) << s.name;
    }
}

} // namespace
} // namespace portolan
