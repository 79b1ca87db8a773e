#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;
class Transform;

/// On the scenery's vehicle models: their lamps start dark and their people hidden.
class CarGraphicProperties : public Component {
public:
    Ref<Transform> SteeringWheelGraphic;
    Ref<GameObject> brakeLights, reverseLights, leftLight, rightLight;
    Ref<Transform> peopleHolder;
    Ref<GameObject> driver;

    void Awake() override;
};

} // namespace portolan
