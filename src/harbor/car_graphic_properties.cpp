/*
 * Switches off a vehicle model's four lamp objects and each child of its people holder at Awake,
 * skipping unset references.
 */
#include "harbor/car_graphic_properties.h"

#include "platform/core/game_object.h"

namespace portolan {

void CarGraphicProperties::Awake() {
    for (Ref<GameObject>* lamp : {&brakeLights, &reverseLights, &leftLight, &rightLight})
        if (*lamp) (*lamp)->SetActive(false);
    if (peopleHolder)
        for (Transform* child : peopleHolder->children())
            child->gameObject().SetActive(false);
}

} // namespace portolan
