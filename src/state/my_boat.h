/*
 * Carries one ship of the fleet as a plain value: equality compares every member, and Visit passes
 * each under its record key to a visitor.
 */
#pragma once
#include <utility>

#include "common/boat_types.h"
#include "platform/services/save_record_io.h"
#include "state/upgrade_visual.h"

namespace portolan {

/// One owned ship.
struct MyBoat {
    BoatName name = BoatName::Tanker_Ship_0;
    float fuel = 1600;  ///< 0 ... maxFuel
    float damage = 100; ///< remaining hull life, 0 ... maxLife, whatever the name says
    UpgradeVisual upgradeVisual;

    MyBoat() = default;
    // The look is taken by value and moved in, so a caller handing over a temporary copies no
    // vectors.
    MyBoat(BoatName name_, UpgradeVisual upgradeVisual_, float fuel_, float damage_)
        : name(name_), fuel(fuel_), damage(damage_), upgradeVisual(std::move(upgradeVisual_)) {}
    bool operator==(const MyBoat&) const = default;

    template <class V> void Visit(V& v) {
        v("name", name);
        v("fuel", fuel, save_io::Range{0, 1600});
        v("damage", damage, save_io::Range{0, 100});
        v("upgradeVisual", upgradeVisual);
    }
};

} // namespace portolan
