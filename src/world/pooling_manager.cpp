/*
 * Keeps cloud objects for reuse, sorted by weather type and precipitation level. Initialize sets
 * the parent and makes the first instances, and GetCloud hands out an inactive one or makes
 * another through Create. The object's own active flag is the only record of whether it is in use.
 */
#include "world/pooling_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace portolan {

void PoolingManager::Initialize(GameObject* parent) {
    cloudParent = parent ? &parent->transform() : nullptr;
    for (const WeatherCloudsProperties& kind : weatherCloudsProperties) {
        WeatherCloudsProperties made = Create(kind);
        if (made.cloudPrefab) cloudsObjects.push_back(made);
    }
}

// When instantiation fails, the record comes back with its kind set but no object, and callers
// keep it out of the pool.
WeatherCloudsProperties PoolingManager::Create(const WeatherCloudsProperties& kind) {
    WeatherCloudsProperties record;
    record.weatherType = kind.weatherType;
    record.precipitationsLevel = kind.precipitationsLevel;
    GameObject* cloud = Resources::Instantiate(kind.cloudTemplate, cloudParent.Get());
    if (!cloud) return record;
    // A new cloud starts inactive because that is what marks it as free.
    cloud->SetActive(false);
    record.cloudPrefab = cloud;
    return record;
}

// The returned cloud is still inactive, so the caller must activate it before asking for the same
// kind again; otherwise the same object is handed out twice.
WeatherCloudsProperties PoolingManager::GetCloud(WeatherType weatherType, PrecipitationLevel level) {
    // Free means switched off by its user; the pool's own parent being inactive does not count as free.
    for (const WeatherCloudsProperties& pooled : cloudsObjects)
        if (pooled.weatherType == weatherType && pooled.precipitationsLevel == level && pooled.cloudPrefab &&
            !pooled.cloudPrefab->activeSelf())
            return pooled;
    for (const WeatherCloudsProperties& kind : weatherCloudsProperties)
        if (kind.weatherType == weatherType && kind.precipitationsLevel == level) {
            WeatherCloudsProperties made = Create(kind);
            if (made.cloudPrefab) cloudsObjects.push_back(made);
            return made;
        }
    WeatherCloudsProperties none;
    none.weatherType = weatherType;
    none.precipitationsLevel = level;
    return none;
}

} // namespace portolan
