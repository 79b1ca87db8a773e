/*
 * Converts between longitude and latitude, world units and map-picture units by linear scaling
 * about fixed centre constants, so ToGeo undoes ToWorld up to float rounding.
 */
#include "world/map/map_projection.h"

#include <cmath>

namespace portolan {
namespace {

double EastWestScale() {
    // The cosine is about 0.788, so a degree of longitude spans about 898 world units.
    static const double scale = std::cos(MapProjection::kReferenceLatitude * 3.14159265358979323846 / 180.0);
    return scale;
}

} // namespace

Vector2 MapProjection::ToWorld(double longitude, double latitude) {
    double x = (longitude - kCentreLongitude) * EastWestScale() * kUnitsPerDegree;
    double z = (latitude - kCentreLatitude) * kUnitsPerDegree;
    return {static_cast<float>(x), static_cast<float>(z)};
}

Vector2 MapProjection::ToGeo(Vector2 world) {
    double longitude = world.x / (EastWestScale() * kUnitsPerDegree) + kCentreLongitude;
    double latitude = world.y / kUnitsPerDegree + kCentreLatitude;
    return {static_cast<float>(longitude), static_cast<float>(latitude)};
}

Vector2 MapProjection::ToMapPicture(Vector2 world) {
    // World (20000, 10000), the north-east corner, becomes (2075, 1024).
    return {world.x * kMapWidth / kWorldWidth, world.y * kMapHeight / kWorldDepth};
}

bool MapProjection::InsideWorld(Vector2 world) {
    return world.x >= kMinX && world.x <= kMaxX && world.y >= kMinZ && world.y <= kMaxZ;
}

} // namespace portolan
