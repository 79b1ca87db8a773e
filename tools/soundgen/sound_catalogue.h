#pragma once
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct SoundRecipe {
    std::string name;  // file name without extension, as the game asks for it
    bool loop = false; // made to repeat without a seam
    std::string what;  // one line for the content README
    float level = -17; // loudness in dBFS (whole RMS for loops, loudest 300 ms for one-shots)
    std::function<Buffer(Rng&)> make;
};

/// Every sound the game uses: the interface sounds named like the SoundNames members, the ship,
/// sea, port, rain, country and thunder sounds, and the radio voices (spoken by espeak-ng when it
/// is installed, radio chatter otherwise).
std::vector<SoundRecipe> Catalogue();

/// Speaks `text` through espeak-ng into a buffer at SampleRate; empty when espeak-ng is missing.
Buffer Speak(const std::string& text, const std::string& voice, int wordsPerMinute, int pitch);

} // namespace soundgen
