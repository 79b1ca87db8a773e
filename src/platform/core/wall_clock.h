#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace portolan {

/// The calendar clock, as 100-nanosecond ticks since the start of year 1 (UTC). Countdowns that
/// must survive restarts read it; tests set it and move it by hand.
class WallClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    /// Ticks from the start of year 1 to 1970-01-01 (UTC).
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static int64_t UtcNowTicks();
    /// Freezes the clock at a moment (UTC ticks) until Advance, another Set or Release.
    static void Set(int64_t utcTicks);
    /// Moves a set clock; sets it from the system clock first when it was not set.
    static void Advance(double seconds);
    /// Back to the system clock.
    static void Release();
    static bool IsSet();

    /// A moment as decimal text: the UTC ticks with the top bit set to mark a local time (so the
    /// text of any real moment is negative).
    static std::string ToTickText(int64_t utcTicks);
    /// Reads a tick text back. Plain non-negative tick counts are read as UTC ticks too; anything
    /// that is not a whole number in range gives nothing.
    static std::optional<int64_t> FromTickText(const std::string& text);
};

} // namespace portolan
