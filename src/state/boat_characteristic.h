#pragma once
#include <cstdint>
#include <vector>

#include "common/boat_types.h"

namespace portolan {

/// One row of the ship catalogue: the figures the shipyard shows and the prize rule reads.
struct BoatCharacteristic {
    BoatName boatName = BoatName::Tanker_Ship_0;
    BoatCategory boatCategory = BoatCategory::Tanker;
    std::int32_t range = 0;    ///< kilometres
    std::int32_t topSpeed = 0; ///< km/h
    /// Reads against its name: set means the ship is sold for credits, clear means for coins.
    bool priceInCoins = false;
    std::int32_t price = 0;
    std::int32_t cargoCapacity = 0; ///< tonnes (DWT), containers (TAU) or passengers (PAS)
    std::int32_t length = 0;        ///< metres
    std::int32_t weight = 0;        ///< tonnes

    constexpr BoatCharacteristic() = default;
    /// Note the argument order, which is not the field order.
    constexpr BoatCharacteristic(BoatName boatName_, BoatCategory boatCategory_, std::int32_t range_,
                                 std::int32_t topSpeed_, std::int32_t cargoCapacity_, std::int32_t length_,
                                 std::int32_t weight_, bool priceInCoins_, std::int32_t price_)
        : boatName(boatName_), boatCategory(boatCategory_), range(range_), topSpeed(topSpeed_),
          priceInCoins(priceInCoins_), price(price_), cargoCapacity(cargoCapacity_), length(length_), weight(weight_) {}
};

/// The fixed catalogue of the eleven ships, built on first use and never changed.
class BoatCharacteristicList {
public:
    /// All rows, in catalogue order.
    static const std::vector<BoatCharacteristic>& boatCharacteristicList();

    /// Ships of the category by cargo capacity, smallest first; equal capacities keep catalogue order.
    static std::vector<BoatName> GetBoats(BoatCategory category);
    static int GetMinCapacity(BoatCategory category);
    static int GetMaxCapacity(BoatCategory category);
    static int GetBoatCapacity(BoatName boat);
    /// The row of a ship, or nullptr for a value outside the enumeration.
    static const BoatCharacteristic* GetCharacteristic(BoatName boat);
};

} // namespace portolan
