#pragma once

namespace portolan {

/// What the destination berth reports about the ship lying in it.
enum class ParkingResult { Correct = 0, OnParking = 1, WrongWay = 2, Outside = 3 };

} // namespace portolan
