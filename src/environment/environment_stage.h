#pragma once
#include "common/state_enums.h"

namespace portolan {

class Transform;
class WaterManager;
class WeatherManager;

/// The sky, light, fog and sea of a scene that has no sailing controller (the ship viewer, the
/// port pictures): the same weather object and sea surface as at sea, clear and without clouds.
struct EnvironmentStage {
    WeatherManager* weather = nullptr;
    WaterManager* water = nullptr;
};

/// Builds the stage at `hour` for `quality`; the sea centres on `follow` (nullptr: the origin).
EnvironmentStage CreateEnvironmentStage(float hour, QualityLevel quality, Transform* follow = nullptr);

} // namespace portolan
