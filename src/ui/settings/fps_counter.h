#pragma once
#include "platform/core/component.h"

namespace portolan {

/// Measures the frame rate over a stretch of play: each frame while running it adds the frame's
/// rate to a sum. Lives on its own object "FPSCounter" that survives scene changes.
class FpsCounter : public Component {
public:
    static constexpr const char* kObjectName = "FPSCounter";

    /// The one counter, created on first request.
    static FpsCounter* Instance();
    /// The counter when one exists, without making one.
    static FpsCounter* Existing();
    /// Destroys the counter's object (after the measurement is used).
    static void DestroyInstance();

    /// Clears the sum and the count and starts counting.
    void StartCounting();
    /// Stops counting and gives the average frame rate; 0 when no frame was counted.
    float StopCounting();
    float Average() const;
    bool running() const { return running_; }
    int frames() const { return count_; }
    /// Real seconds of the frames counted.
    double seconds() const { return seconds_; }

    void Update() override;

private:
    double sum_ = 0;
    int count_ = 0;
    double seconds_ = 0;
    bool running_ = false;
};

} // namespace portolan
