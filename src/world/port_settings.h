#pragma once
#include <string>

#include "common/country_name.h"
#include "state/serializable_transform.h"

namespace portolan {

/// One port's fixed placement: its root relative to the world map and its six spots relative to the
/// root.
struct PortSettings {
    std::string portName;
    SerializableTransform portPosition;
    SerializableTransform portParking;
    SerializableTransform portFuel;
    SerializableTransform portRepair;
    SerializableTransform portSelectMission;
    SerializableTransform portSos;
    SerializableTransform portStart;
    bool oilRig = false;
    CountryName country = CountryName::None;

    template <class V> void Visit(V& v) {
        v("portName", portName);
        v("portPosition", portPosition);
        v("portParking", portParking);
        v("portFuel", portFuel);
        v("portRepair", portRepair);
        v("portSelectMission", portSelectMission);
        v("portSos", portSos);
        v("portStart", portStart);
        v("oilRig", oilRig);
        v("country", country);
    }
};

} // namespace portolan
