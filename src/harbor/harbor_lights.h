#pragma once

namespace portolan {

/// The berth's ship lights and spot light burn when the sailing hour is after 20 or before 7.
constexpr bool HarborLightsOn(float hourOfDay) {
    return hourOfDay > 20.0f || hourOfDay < 7.0f;
}

} // namespace portolan
