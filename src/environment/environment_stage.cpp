/*
 * Assembles a weather object and a sea around one point and hands back plain pointers to both. The
 * weather is set up first, because the water takes its light properties from it.
 */
#include "environment/environment_stage.h"

#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"

namespace portolan {

EnvironmentStage CreateEnvironmentStage(float hour, QualityLevel quality, Transform* follow) {
    // Has to precede Instantiate, which looks the weather object up by its template name.
    RegisterEnvironmentTemplates();
    EnvironmentStage stage;
    GameObject* object = Resources::Instantiate("Light/WeatherObject");
    stage.weather = object ? object->GetComponent<WeatherManager>() : nullptr;
    const Vector3 at = follow ? follow->position() : Vector3{};
    if (stage.weather) {
        stage.weather->SetPlayerShip(follow);
        stage.weather->Initialize(hour, at, quality);
    }
    stage.water = GameObject::Create("WaterManager")->AddComponent<WaterManager>();
    // Without a weather object the water still loads, given null light properties.
    stage.water->LoadWater(quality, stage.weather ? stage.weather->GetDayTimeLightProperties() : nullptr);
    stage.water->SetShip(follow);
    stage.water->SetWaterPosition(at);
    if (stage.water->waterPlane) stage.water->waterPlane->SetName("Water");
    return stage;
}

} // namespace portolan
