#pragma once
#include <vector>

#include "common/weather_clouds_properties.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;
class Transform;

/// The weather's pool of cloud objects: one instance per cloud kind made up front, more on demand.
/// Instances are never destroyed: the caller activates one to use it and deactivates it to give
/// it back.
class PoolingManager : public Component {
public:
    /// Creates one inactive instance of every template under `parent`.
    void Initialize(GameObject* parent);
    /// The first inactive pooled cloud of this kind; a new inactive one when all are in use; an
    /// empty record (no object) when no template has this kind.
    WeatherCloudsProperties GetCloud(WeatherType weatherType, PrecipitationLevel level);

    /// The cloud kinds (template paths), set on the weather object.
    std::vector<WeatherCloudsProperties> weatherCloudsProperties;
    std::vector<WeatherCloudsProperties> cloudsObjects;
    Ref<Transform> cloudParent;

private:
    WeatherCloudsProperties Create(const WeatherCloudsProperties& kind);
};

} // namespace portolan
