#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "support/headless_engine.h"

namespace portolan::testing {

/// A mono sine clip.
inline std::shared_ptr<AudioClip> Sine(float hz, float seconds, float amplitude = 1.0f, int rate = 44100) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / float(rate));
    return AudioClip::FromSamples("Sine" + std::to_string(int(hz)), s, 1, rate);
}

/// Fresh engine and a loopback audio device whose output every frame is captured.
class AudioTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::Initialize(AudioBackendKind::Loopback)) << AudioDevice::BackendName();
        AudioDevice::SetCapture(true);
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        AudioDevice::SetCapture(false);
    }
    /// Runs `count` frames and returns what they rendered (interleaved stereo).
    static std::vector<float> Listen(int count) {
        AudioDevice::TakeCapture();
        Frames(count);
        return AudioDevice::TakeCapture();
    }
    /// Root mean square of one channel (0 left, 1 right), skipping `skipFrames` at the start.
    static float Rms(const std::vector<float>& stereo, int channel, size_t skipFrames = 0) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = skipFrames * 2 + size_t(channel); i < stereo.size(); i += 2, ++n)
            sum += double(stereo[i]) * stereo[i];
        return n ? float(std::sqrt(sum / double(n))) : 0.0f;
    }
    /// Frequency from the sign changes of the left channel.
    static float Frequency(const std::vector<float>& stereo, int sampleRate) {
        int crossings = 0;
        for (size_t i = 2; i < stereo.size(); i += 2)
            crossings += (stereo[i - 2] < 0) != (stereo[i] < 0);
        float seconds = float(stereo.size() / 2) / float(sampleRate);
        return crossings / 2.0f / seconds;
    }
};

} // namespace portolan::testing
