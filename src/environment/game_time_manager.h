#pragma once
#include <chrono>
#include <cstdint>

namespace portolan {

/// The sailing scene's own clock: 32 game seconds pass per real second, so a game day lasts 45
/// minutes of play. Game time 0 is the morning of hour 6. The controller advances it only while the
/// game is not paused.
class GameTimeManager {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr double scaleforTime = 32.0;

    /// `initial` is the game time saved in the player state (0 for a new game).
    explicit GameTimeManager(Ticks initial = Ticks(0)) : initialTime(initial) {}

    /// One frame of `frameSeconds` real time. The speed-boost level is taken but does not change
    /// the clock's rate: a boost covers ground faster, the day does not pass faster.
    void UpdateTimeManager(float speedLevel, double frameSeconds);

    /// The hour of day, 0 <= hour < 24.
    float GetHourOfDay() const;
    /// The game time to save: the initial time plus the time run since the scene started.
    Ticks GetGameTime() const;
    /// Game seconds added in the last frame.
    double DeltaTime() const { return deltaTime; }
    bool Initialized() const { return initialized; }

private:
    double time = 0; // game seconds since the scene started; double so that hours of play stay exact
    double deltaTime = 0;
    Ticks initialTime;
    bool initialized = true;
};

} // namespace portolan
