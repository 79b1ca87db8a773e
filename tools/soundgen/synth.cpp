/*
 * Supplies the building blocks the sound recipes are made of: noise sources and filters that yield
 * one sample per call, generators that return a whole buffer, and functions that mix, fade, level
 * and loop buffers in place or into a new one. Filters and noise sources keep state between calls,
 * so each sound needs its own and must call them once per sample in order. Generators do not limit
 * their peaks; that is left to Normalise() or Level().
 */
#include "synth.h"

#include <algorithm>

namespace soundgen {

uint64_t SeedOf(const char* name) {
    // FNV-1a: a stable seed per sound name.
    uint64_t h = 1469598103934665603ull;
    for (const char* p = name; *p; ++p) {
        // The cast gives the same seed whether plain char is signed or not.
        h ^= uint8_t(*p);
        h *= 1099511628211ull;
    }
    return h;
}

// Sets up a second-order band-pass with unit gain at the centre; a higher q makes the band
// narrower. Everything is divided by a0 so that Process() can do without it. q must not be zero.
void BandPass::Set(float centreHz, float q) {
    float w = TwoPi * centreHz / float(SampleRate);
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
}

float BandPass::Process(float x) {
    // The coefficient of x1_ is zero in this kind of filter, so the term is left out. The history
    // shifts below run from oldest to newest, or a value would be overwritten before it is passed
    // on.
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Adds up white noise smoothed at several different speeds, which together approximate a spectrum
// falling by 3 dB per octave. b6_ is updated after the sum because it contributes the previous
// sample's noise.
float PinkNoise::Next() {
    float white = rng_.Bipolar();
    b0_ = 0.99886f * b0_ + white * 0.0555179f;
    b1_ = 0.99332f * b1_ + white * 0.0750759f;
    b2_ = 0.96900f * b2_ + white * 0.1538520f;
    b3_ = 0.86650f * b3_ + white * 0.3104856f;
    b4_ = 0.55000f * b4_ + white * 0.5329522f;
    b5_ = -0.7616f * b5_ - white * 0.0168980f;
    float pink = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + white * 0.5362f;
    b6_ = white * 0.115926f;
    return pink * 0.11f;
}

// Picks a new random target rate_ times per second and glides towards it. Each step closes about
// 95 percent of the gap, so the output wanders without jumps.
float Drift::Next() {
    phase_ += rate_ / float(SampleRate);
    if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        target_ = rng_.Uniform();
    }
    // Glide towards the target with a time constant of about one step.
    value_ += (target_ - value_) * (rate_ * 3.0f / float(SampleRate));
    return value_;
}

// Lengthens dst when src reaches past its end: 50 frames placed at 80 in a buffer of 100 make it
// 130. A negative offset counts as 0.
void MixInto(Buffer& dst, const Buffer& src, float offsetSeconds, float gain) {
    size_t offset = Frames(std::max(0.0f, offsetSeconds));
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void Normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    // Silence stays as it is, since scaling it would divide by almost zero.
    if (m < 1e-9f) return;
    float g = peak / m;
    for (float& v : b)
        v *= g;
}

// The first and the last sample become exactly 0. A length of 0 skips that side, and in a clip
// shorter than both fades the two ramps multiply.
void Fade(Buffer& b, float inSeconds, float outSeconds) {
    size_t in = std::min(b.size(), Frames(inSeconds));
    size_t out = std::min(b.size(), Frames(outSeconds));
    for (size_t i = 0; i < in; ++i)
        b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= float(i) / float(out);
}

float LoudnessDb(const Buffer& b, bool wholeClip) {
    if (b.empty()) return -200.0f;
    // Slides a 0.3 s window along the clip and keeps its loudest position, so a short blow is not
    // averaged with its quiet tail. For a whole clip the window covers everything and the second
    // loop does not run.
    size_t window = wholeClip ? b.size() : std::min(b.size(), Frames(0.3f));
    double sum = 0;
    for (size_t i = 0; i < window; ++i)
        sum += double(b[i]) * b[i];
    double loudest = sum;
    for (size_t i = window; i < b.size(); ++i) {
        sum += double(b[i]) * b[i] - double(b[i - window]) * b[i - window];
        loudest = std::max(loudest, sum);
    }
    // Adding and subtracting squares can leave a tiny negative sum through rounding, which the
    // max() keeps away from the square root.
    double rms = std::sqrt(std::max(loudest, 0.0) / double(window));
    return rms > 1e-10 ? float(20.0 * std::log10(rms)) : -200.0f;
}

void Level(Buffer& b, float targetDb, bool wholeClip) {
    float now = LoudnessDb(b, wholeClip);
    if (now < -150.0f) return;
    // From -23 dB to a target of -17 dB the gain is 10^(6/20), about 2.
    float gain = std::pow(10.0f, (targetDb - now) / 20.0f);
    // Peaks stay under 0.9, leaving the encoder room to overshoot without clipping.
    constexpr float knee = 0.75f;
    // Knee plus room is the ceiling of 0.9: a sample of 1.0 after the gain comes out at about
    // 0.89, one of 0.5 is unchanged. Clips with many high peaks therefore end slightly below the
    // target.
    constexpr float room = 0.15f;
    for (float& v : b) {
        float x = v * gain;
        float m = std::fabs(x);
        // Above the knee the curve bends towards 1 and never reaches it.
        if (m > knee) x = std::copysign(knee + room * std::tanh((m - knee) / room), x);
        v = x;
    }
}

// The first output sample is b[n], the one that followed the last output sample in the source, so
// the jump back is continuous. `b` should last at least seconds + overlap; a shorter one cuts the
// crossfade short, and missing frames are filled with silence.
Buffer MakeLoop(const Buffer& b, float seconds, float overlap, bool periodic) {
    size_t n = Frames(seconds);
    size_t o = Frames(overlap);
    Buffer out(b.begin(), b.begin() + long(std::min(b.size(), n)));
    out.resize(n, 0.0f);
    // The tail past the loop point fades into the head, so the end runs on into the start.
    for (size_t i = 0; i < o && n + i < b.size(); ++i) {
        float t = float(i) / float(o);
        // Unrelated noise adds by power, so sine and cosine weights keep its level even. Periodic
        // material is in step with itself and adds by amplitude; there the same weights would
        // swell to 1.41 halfway, so linear ones are used.
        float fadeIn = periodic ? t : std::sin(t * Pi / 2.0f);
        float fadeOut = periodic ? 1.0f - t : std::cos(t * Pi / 2.0f);
        out[i] = out[i] * fadeIn + b[n + i] * fadeOut;
    }
    return out;
}

// Karplus-Strong string: one period of noise circulates in a ring and is smoothed a little on each
// pass, so the upper harmonics die first. Higher brightness smooths less.
Buffer Pluck(Rng& rng, float hz, float seconds, float brightness) {
    size_t period = std::max<size_t>(2, size_t(float(SampleRate) / hz));
    Buffer line(period);
    for (float& v : line)
        v = rng.Bipolar();
    Buffer out(Frames(seconds));
    size_t pos = 0;
    float keep = 0.5f + 0.49f * brightness;
    // The decay per pass sets how long the string rings.
    float decay = std::pow(0.001f, float(period) / (seconds * float(SampleRate)));
    for (size_t i = 0; i < out.size(); ++i) {
        size_t next = (pos + 1) % period;
        float v = line[pos];
        line[pos] = decay * (keep * v + (1.0f - keep) * line[next]);
        out[i] = v;
        pos = next;
    }
    return out;
}

Buffer Bell(float hz, float seconds, float brightness) {
    // Partial ratios of a struck bell, roughly: hum, prime, tierce, quint, nominal and above.
    const float ratios[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.52f, 2.66f, 3.01f, 4.1f};
    const float gains[] = {0.35f, 1.0f, 0.6f, 0.4f, 0.5f, 0.3f, 0.25f, 0.2f, 0.12f};
    Buffer out(Frames(seconds));
    for (size_t k = 0; k < std::size(ratios); ++k) {
        float f = hz * ratios[k];
        // Partials close to half the sample rate are skipped, as beyond it they would fold back as
        // false tones.
        if (f > 0.45f * float(SampleRate)) continue;
        // Higher partials die sooner: the first lasts the full time, the ninth about a sixth of
        // it.
        float life = seconds / (1.0f + float(k) * 0.6f);
        float g = gains[k] * (k > 3 ? brightness : 1.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            float t = TimeOf(i);
            out[i] += g * std::exp(-t * 5.0f / life) * std::sin(TwoPi * f * t);
        }
    }
    return out;
}

// Struck metal: four inharmonic partials, each weaker and shorter than the one below it. The
// single detune draw shifts them together, so repeated clinks differ by up to 3 percent in pitch.
Buffer Clink(Rng& rng, float hz, float seconds) {
    Buffer out(Frames(seconds));
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    float detune = rng.Range(0.97f, 1.03f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float v = 0;
        for (size_t k = 0; k < std::size(ratios); ++k)
            v += std::sin(TwoPi * hz * detune * ratios[k] * t) * std::exp(-t * (25.0f + 15.0f * float(k))) /
                 float(k + 1);
        // A short tick of noise for the strike itself.
        if (t < 0.003f) v += rng.Bipolar() * (1.0f - t / 0.003f);
        out[i] = v;
    }
    return out;
}

Buffer Chirp(float fromHz, float toHz, float seconds, float decayPerSecond) {
    Buffer out(Frames(seconds));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float u = t / seconds;
        // The glide is even in musical intervals, so 600 to 950 Hz passes 755 Hz halfway. Both
        // frequencies must be above zero.
        float f = fromHz * std::pow(toHz / fromHz, u);
        phase += TwoPi * f / float(SampleRate);
        out[i] = std::sin(phase) * std::exp(-t * decayPerSecond);
    }
    return out;
}

} // namespace soundgen
