/*
 * Reads the system clock until Set or Advance puts a held value in its place, and converts ticks
 * to and from marked decimal text.
 */
#include "platform/core/wall_clock.h"

#include <charconv>
#include <chrono>

namespace portolan {

namespace {

bool clockSet = false;
int64_t setTicks = 0;

constexpr uint64_t kLocalKindBit = uint64_t(1) << 63;
// Ticks of 9999-12-31, the last moment the format can name.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

int64_t SystemTicks() {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns.
    return WallClock::kUnixEpochTicks + sinceEpoch / 100;
}

} // namespace

int64_t WallClock::UtcNowTicks() {
    return clockSet ? setTicks : SystemTicks();
}

void WallClock::Set(int64_t utcTicks) {
    clockSet = true;
    setTicks = utcTicks;
}

void WallClock::Advance(double seconds) {
    // Starts from the present moment; otherwise the step would be added to a leftover setTicks.
    if (!clockSet) Set(SystemTicks());
    // Fractions of a tick are cut off; 1.5 s adds 15,000,000.
    setTicks += int64_t(seconds * double(kTicksPerSecond));
}

void WallClock::Release() {
    clockSet = false;
}

bool WallClock::IsSet() {
    return clockSet;
}

std::string WallClock::ToTickText(int64_t utcTicks) {
    return std::to_string(int64_t(uint64_t(utcTicks) | kLocalKindBit));
}

std::optional<int64_t> WallClock::FromTickText(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" is caught by ptr != end.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    // The two top bits carry the kind of the moment; the rest are the ticks.
    int64_t ticks = int64_t(uint64_t(value) & ~(uint64_t(3) << 62));
    // The 62 bits left by the mask can hold more than kMaxTicks, so the range still needs
    // checking.
    if (ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

} // namespace portolan
