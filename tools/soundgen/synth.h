#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int SampleRate = 44100;
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float TwoPi = 2.0f * Pi;

/// Mono float samples at SampleRate.
using Buffer = std::vector<float>;

inline size_t Frames(float seconds) {
    return size_t(seconds * float(SampleRate) + 0.5f);
}
inline float TimeOf(size_t i) {
    return float(i) / float(SampleRate);
}

/// Small deterministic generator: every sound is seeded by its name, so runs are repeatable.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    /// Uniform in [0, 1).
    float Uniform() { return float(Next() >> 40) / float(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

uint64_t SeedOf(const char* name);

/// One-pole low-pass / high-pass with a cut-off in Hz.
class OnePole {
public:
    explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz) { a_ = 1.0f - std::exp(-TwoPi * hz / float(SampleRate)); }
    float LowPass(float x) { return y_ += a_ * (x - y_); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float a_ = 0;
    float y_ = 0;
};

/// Band-pass biquad (constant peak gain), centre in Hz.
class BandPass {
public:
    BandPass(float centreHz, float q) { Set(centreHz, q); }
    void Set(float centreHz, float q);
    float Process(float x);

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Pink-ish noise (Voss-McCartney style filter bank).
class PinkNoise {
public:
    explicit PinkNoise(Rng& rng) : rng_(rng) {}
    float Next();

private:
    Rng& rng_;
    float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

/// Brown noise: integrated white noise with a leak.
class BrownNoise {
public:
    explicit BrownNoise(Rng& rng) : rng_(rng) {}
    float Next() {
        y_ = 0.995f * y_ + 0.06f * rng_.Bipolar();
        return y_;
    }

private:
    Rng& rng_;
    float y_ = 0;
};

/// A slowly wandering value in [0, 1] (smoothed random steps), for swells and gusts.
class Drift {
public:
    Drift(Rng& rng, float changesPerSecond)
        : rng_(rng), rate_(changesPerSecond), target_(rng.Uniform()), value_(target_) {}
    float Next();

private:
    Rng& rng_;
    float rate_;
    float target_;
    float value_;
    float phase_ = 0;
};

/// Adds `src` into `dst` at `offsetSeconds`, scaled; grows `dst` if needed.
void MixInto(Buffer& dst, const Buffer& src, float offsetSeconds, float gain = 1.0f);
/// Scales so the peak is `peak`.
void Normalise(Buffer& b, float peak);
/// Linear fade in and out over the given seconds.
void Fade(Buffer& b, float inSeconds, float outSeconds);
/// Makes a seamless loop of `seconds` out of a buffer at least `seconds + overlap` long by
/// cross-fading its tail into its head. Equal-power suits noise; `periodic` content (already
/// repeating every `seconds`) takes a linear fade so it does not swell at the seam.
Buffer MakeLoop(const Buffer& b, float seconds, float overlap, bool periodic = false);

/// Loudness in dBFS: the RMS of the whole buffer (loops), or of its loudest 300 ms (one-shots,
/// which are heard as one event).
float LoudnessDb(const Buffer& b, bool wholeClip);
/// Scales to `targetDb` as LoudnessDb measures it, then softly limits peaks above 0.75 so no
/// sample clips; the limiter works sample by sample, so a seamless loop stays seamless.
void Level(Buffer& b, float targetDb, bool wholeClip);

/// A plucked string (Karplus-Strong), decaying over about `seconds`.
Buffer Pluck(Rng& rng, float hz, float seconds, float brightness = 0.5f);
/// A struck bell: inharmonic partials with their own decays.
Buffer Bell(float hz, float seconds, float brightness = 1.0f);
/// A short metallic clink (chain links, coins).
Buffer Clink(Rng& rng, float hz, float seconds);
/// A sine with pitch going from `fromHz` to `toHz` (exponential glide) and exponential decay.
Buffer Chirp(float fromHz, float toHz, float seconds, float decayPerSecond);

} // namespace soundgen
