/*
 * Reads land polygons from a GeoJSON file into two parallel vectors: the projected rings and a
 * flag per ring that marks holes. Load empties both, parses the file, then sends Polygon and
 * MultiPolygon geometry through one lambda that projects and appends rings; other geometry types
 * add nothing. It has to succeed before the accessors have rings to hand to the raster fill and
 * the coastline.
 */
#include "coast_source.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "world/map/map_projection.h"

namespace portolan::worldgen {

bool CoastSource::Load(const std::string& path) {
    rings_.clear();
    holes_.clear();
    std::ifstream file(path);
    if (!file) {
        Log::Error("worldgen: cannot open " + path);
        return false;
    }
    // With exceptions off, broken JSON comes back as a discarded value, which the next check turns
    // into a logged error.
    nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
    if (doc.is_discarded() || !doc.contains("features")) {
        Log::Error("worldgen: " + path + " is not a GeoJSON feature collection");
        return false;
    }
    for (const auto& feature : doc["features"]) {
        const auto& geometry = feature.value("geometry", nlohmann::json::object());
        std::string type = geometry.value("type", "");
        if (!geometry.contains("coordinates")) continue;
        const auto& coordinates = geometry["coordinates"];
        auto addPolygon = [&](const nlohmann::json& polygon) {
            bool outline = true;
            for (const auto& ring : polygon) {
                // GeoJSON puts a polygon's outer ring first, so the first pass gives false and
                // later ones true.
                const bool hole = !outline;
                outline = false;
                std::vector<Vector2> points;
                points.reserve(ring.size());
                for (const auto& position : ring)
                    points.push_back(
                        MapProjection::ToWorld(position.at(0).get<double>(), position.at(1).get<double>()));
                // The skip comes before both pushes, so rings_ and holes_ keep the same length and
                // share indexes. A dropped outline still leaves the rings after it marked as
                // holes.
                if (points.size() < 3) continue;
                rings_.push_back(std::move(points));
                holes_.push_back(hole);
            }
        };
        if (type == "MultiPolygon")
            for (const auto& polygon : coordinates)
                addPolygon(polygon);
        else if (type == "Polygon")
            addPolygon(coordinates);
    }
    if (rings_.empty()) {
        Log::Error("worldgen: no land polygons in " + path);
        return false;
    }
    return true;
}

std::size_t CoastSource::PointCount() const {
    std::size_t count = 0;
    for (const auto& ring : rings_)
        count += ring.size();
    return count;
}

} // namespace portolan::worldgen
