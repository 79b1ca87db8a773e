#pragma once
#include "common/periodic_timer.h"

namespace portolan {

class LevelManager;

/// The sailing scene's slow jobs, each on its own period instead of every frame: the ports (and
/// with them whether a speed boost may start), the shallow-water warning and the radio chatter.
class SlowTimers {
public:
    static constexpr float kPortsInterval = 0.3f;
    static constexpr float kShallowWaterInterval = 2.0f;
    static constexpr float kPortWavesInterval = 3.0f;

    explicit SlowTimers(LevelManager& level) : level_(level) {}

    /// Advances every timer by `dt` and runs the jobs that are due, in a fixed order.
    void Run(float dt);

    PeriodicTimer updatePortsTimeElapsed{kPortsInterval};
    PeriodicTimer checkIfBoatIsInShallowWaters{kShallowWaterInterval};
    /// Its interval is the controller's `timeRadioVoice`, read every frame.
    PeriodicTimer elapsedTimeRadioVoice{0};
    /// The port's waves follow the rain.
    PeriodicTimer portWavesTimer{kPortWavesInterval};

private:
    void UpdatePortsAndBoost();
    void PlayRadioChatter();

    LevelManager& level_;
};

} // namespace portolan
