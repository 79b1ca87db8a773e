/*
 * Builds the list of sounds the generator can make, together with the recipes that synthesise
 * them. Catalogue() renders nothing itself: each entry carries a name, a loudness target looked up
 * by LevelOf() and a function that makes the samples once it is called with an Rng. The recipes
 * compute oscillators, noise and filters sample by sample, lay shorter sounds over them with
 * MixInto(), and send repeating sounds through Loop(). Random choices come from the Rng passed in,
 * so adding, removing or reordering a draw changes whatever follows it in that sound. Radio lines
 * go through Speak(), which runs espeak-ng, and then RadioEffect().
 */
#include "sound_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/pcm_data.h"

namespace soundgen {
namespace {

// ---- interface sounds: short, clean and a little bright ---------------------------------------

Buffer Blip(float fromHz, float toHz, float seconds) {
    Buffer b = Chirp(fromHz, toHz, seconds, 18.0f);
    // The octave decays at 30 per second against 18 for the main tone, so the extra brightness
    // sits in the attack. For PopupOpen (600 to 950 Hz) it glides from 1200 to 1900 Hz.
    Buffer octave = Chirp(fromHz * 2, toHz * 2, seconds, 30.0f);
    MixInto(b, octave, 0, 0.25f);
    Fade(b, 0.003f, 0.02f);
    // Normalising after the fades puts the final peak at 0.6; fading afterwards could lower it.
    Normalise(b, 0.6f);
    return b;
}

// A sine with its second and third harmonics under an exponential decay. `harmonics` scales both
// overtones: 0 leaves a pure sine, 0.6 adds them at 0.3 and 0.15. The peak is left as it falls,
// because Arpeggio() sums overlapping tones and normalises the result.
Buffer Tone(float hz, float seconds, float decay, float harmonics) {
    Buffer b(Frames(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        float v = std::sin(TwoPi * hz * t) + harmonics * 0.5f * std::sin(TwoPi * 2 * hz * t) +
                  harmonics * 0.25f * std::sin(TwoPi * 3 * hz * t);
        b[i] = v * std::exp(-t * decay);
    }
    Fade(b, 0.004f, 0.02f);
    return b;
}

// Note k starts at k * step and rings for `ring` seconds, while MixInto() grows the buffer to fit.
// PlayButton's three notes start at 0, 0.07 and 0.14 s and ring 0.4 s, so they overlap and the
// sound ends at 0.54 s.
Buffer Arpeggio(const std::vector<float>& notes, float step, float ring, float harmonics) {
    Buffer b;
    for (size_t k = 0; k < notes.size(); ++k)
        MixInto(b, Tone(notes[k], ring, 4.0f, harmonics), float(k) * step, 0.5f);
    Normalise(b, 0.7f);
    return b;
}

// A 1500 Hz ping mixed with high-passed noise. The decay of 120 per second brings it down to e^-6,
// about 0.0025, by the end of the 0.05 s buffer, so it needs no fade.
Buffer Click(Rng& rng) {
    Buffer b(Frames(0.05f));
    OnePole hp(800.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        b[i] = (0.7f * std::sin(TwoPi * 1500.0f * t) + 0.5f * hp.HighPass(rng.Bipolar())) * std::exp(-t * 120.0f);
    }
    Normalise(b, 0.55f);
    return b;
}

// Pulses last 0.11 s and start every 0.15 s, which leaves 0.04 s of silence between them; two
// pulses end at 0.26 s. Changing the length means changing the 0.11 in the ramp as well, since the
// ramp has to reach zero at the pulse's end.
Buffer Buzz(int pulses) {
    Buffer b;
    for (int k = 0; k < pulses; ++k) {
        Buffer p(Frames(0.11f));
        OnePole lp(900.0f);
        for (size_t i = 0; i < p.size(); ++i) {
            float t = TimeOf(i);
            // The sign of a sine gives a square wave; the low-pass then takes the edge off its
            // upper harmonics.
            float square = std::sin(TwoPi * 170.0f * t) > 0 ? 1.0f : -1.0f;
            p[i] = lp.LowPass(square) * (1.0f - t / 0.11f);
        }
        MixInto(b, p, float(k) * 0.15f);
    }
    Normalise(b, 0.6f);
    return b;
}

// Beep k starts at k * (on + gap). RadarWarning's three beeps of 0.12 s with 0.08 s gaps start at
// 0, 0.2 and 0.4 s, and the sound ends at 0.52 s without a trailing gap.
Buffer Beeps(float hz, int count, float on, float gap) {
    Buffer b;
    for (int k = 0; k < count; ++k) {
        Buffer beep(Frames(on));
        for (size_t i = 0; i < beep.size(); ++i)
            beep[i] = std::sin(TwoPi * hz * TimeOf(i));
        // Each beep is faded on its own, because a sine cut off at full level clicks at both ends.
        Fade(beep, 0.005f, 0.01f);
        MixInto(b, beep, float(k) * (on + gap));
    }
    Normalise(b, 0.6f);
    return b;
}

// Clinks last 0.25 s and start no later than seconds - 0.3, so they stay inside the buffer: with
// 0.7 s the latest start is 0.4 s and it ends at 0.65 s. `seconds` must therefore be above 0.3.
Buffer Coins(Rng& rng, int count, float seconds) {
    Buffer b(Frames(seconds));
    for (int k = 0; k < count; ++k)
        MixInto(b, Clink(rng, rng.Range(2200, 3400), 0.25f), rng.Range(0, seconds - 0.3f), rng.Range(0.4f, 1.0f));
    Normalise(b, 0.65f);
    return b;
}

// ---- impacts, machines and the sea -------------------------------------------------------------

Buffer Impact(Rng& rng, float seconds, float weight) {
    Buffer b(Frames(seconds));
    BrownNoise brown(rng);
    OnePole lp(600.0f);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        // The thump drops from 105 Hz towards 45 Hz, most of the way within the first quarter
        // second.
        float f = 45.0f + 60.0f * std::exp(-t * 12.0f);
        // The pitch changes from sample to sample, so the phase is accumulated. Computing
        // sin(TwoPi * f * t) with a moving f would bend the pitch further than intended.
        phase += TwoPi * f / float(SampleRate);
        // A larger weight makes the body ring longer: 1.2 gives a decay of about 3.3 per second,
        // 0.9 about 4.4. Zero is not allowed, as it divides.
        float body = std::sin(phase) * std::exp(-t * 4.0f / weight);
        float crunch = lp.LowPass(rng.Bipolar()) * std::exp(-t * 9.0f) * 2.0f;
        b[i] = body + crunch + brown.Next() * std::exp(-t * 3.0f);
    }
    // The hull rings after the blow.
    MixInto(b, Bell(180.0f, seconds * 0.8f, 0.4f), 0.005f, 0.15f);
    Fade(b, 0.002f, 0.2f);
    Normalise(b, 0.9f);
    return b;
}

/// A diesel engine: firing pulses at `firingHz`, their harmonics and a rumble.
Buffer Engine(Rng& rng, float seconds, float period, float firingHz, float muffle) {
    // `period` has to match the loop length and firingHz * period has to be a whole number. At 24
    // Hz over 4 s that is 96 firings, and the wobble averages out over the period, so the phase at
    // 4 s is back where it began.
    Buffer b(Frames(seconds));
    BrownNoise rumble(rng);
    // Two low-passes in series cut more steeply than one. The callers pass 700 Hz for the engine
    // outside and 260 Hz for the bridge.
    OnePole lp(muffle);
    OnePole lp2(muffle * 1.5f);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // The speed wobble repeats once per clip, so a whole number of firings fills it and the
        // engine runs on across the loop point without a stumble.
        float f = firingHz * (1.0f + 0.006f * std::sin(TwoPi * TimeOf(i) / period));
        phase += f / float(SampleRate);
        // Wrapping to 0..1 restarts the pulse below at each firing. The pulse averages about 1/9
        // over one firing, and the 0.11 subtracted from it removes that constant offset.
        phase -= std::floor(phase);
        // A sharp pulse per firing, then the shaft's hum beneath it.
        float pulse = std::exp(-phase * 9.0f) - 0.11f;
        float hum = 0.6f * std::sin(TwoPi * phase) + 0.3f * std::sin(2 * TwoPi * phase * 0.5f);
        b[i] = lp2.LowPass(lp.LowPass(pulse * 1.4f + hum)) + 0.5f * rumble.Next();
    }
    return b;
}

/// Open-water wash: low noise whose level swells like passing waves.
Buffer Sea(Rng& rng, float seconds, float brightness, float roughness) {
    // Brightness moves the cutoff of the wash: 0.5 gives 1550 Hz and 0.1 gives 550 Hz, which is
    // how the catalogue tells the deck from the cabin. Roughness speeds up the swell and raises
    // both the low rumble and the wind.
    Buffer b(Frames(seconds));
    PinkNoise pink(rng);
    BrownNoise brown(rng);
    OnePole lp(300.0f + 2500.0f * brightness);
    Drift swell(rng, 0.35f + roughness * 0.6f);
    Drift gust(rng, 0.2f + roughness);
    OnePole wind(900.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float s = swell.Next();
        // Squaring keeps the wash low for longer and makes the crests stand out: a swell of 0.5
        // gives 0.44, a swell of 1 gives 1.
        float level = 0.25f + 0.75f * s * s;
        float water = lp.LowPass(pink.Next() * 2.0f) * level + brown.Next() * (0.5f + roughness);
        // Roughness scales the gusts directly, so at 0 the wind layer is silent.
        float w = roughness * gust.Next();
        b[i] = water + wind.HighPass(pink.Next()) * w * 0.6f;
    }
    return b;
}

/// Small waves slapping a quay: a burst of filtered noise every second or so.
Buffer Lapping(Rng& rng, float seconds, float strength) {
    // A steady bed of low noise runs through the whole clip, so the pauses between slaps are not
    // silent.
    Buffer b(Frames(seconds));
    PinkNoise pink(rng);
    OnePole bed(400.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = bed.LowPass(pink.Next()) * 0.4f;
    float t = 0.1f;
    // A slap that starts near the end can run past `seconds`, in which case MixInto() lengthens
    // the buffer. Callers that loop the result cut it back to the loop length.
    while (t < seconds - 0.2f) {
        float len = rng.Range(0.5f, 1.1f) * (0.7f + strength);
        Buffer slap(Frames(len));
        OnePole lp(rng.Range(500, 1200) * (0.6f + strength));
        for (size_t i = 0; i < slap.size(); ++i) {
            float u = TimeOf(i) / len;
            // The power of 0.35 pushes the top of the sine to the front: it peaks at u = 0.14, so
            // a slap swells fast and drains away slowly, reaching zero at its end.
            float env = std::sin(Pi * std::pow(u, 0.35f)) * (1.0f - u);
            slap[i] = lp.LowPass(rng.Bipolar()) * env;
        }
        MixInto(b, slap, t, (0.6f + strength) * rng.Range(0.6f, 1.0f));
        // Stronger water slaps more often. A strength of 0.2 spaces the slaps 0.75 to 1.75 s
        // apart, 0.9 about 0.4 to 0.93 s, where they overlap.
        t += rng.Range(0.6f, 1.4f) / (0.6f + strength);
    }
    return b;
}

Buffer Rain(Rng& rng, float seconds, bool inside) {
    Buffer b(Frames(seconds));
    // High-pass and low-pass together form a band: 300 to 1800 Hz through the glass, 1500 to 9000
    // Hz in the open.
    OnePole hp(inside ? 300.0f : 1500.0f);
    OnePole lp(inside ? 1800.0f : 9000.0f);
    Drift density(rng, 0.3f);
    for (size_t i = 0; i < b.size(); ++i) {
        float v = lp.LowPass(hp.HighPass(rng.Bipolar())) * (0.6f + 0.4f * density.Next());
        b[i] = v * (inside ? 0.7f : 0.5f);
    }
    // Single drops: on deck outside, on the bridge windows inside.
    int drops = int(seconds * (inside ? 14.0f : 60.0f));
    for (int k = 0; k < drops; ++k) {
        Buffer drop = inside ? Chirp(rng.Range(900, 1600), rng.Range(500, 800), 0.05f, 70.0f)
                             : Clink(rng, rng.Range(3000, 6000), 0.02f);
        // Drops last at most 0.05 s, so a start before seconds - 0.06 keeps them within the clip.
        // Inside there are fewer of them, but they may be louder.
        MixInto(b, drop, rng.Range(0, seconds - 0.06f), rng.Range(0.05f, inside ? 0.35f : 0.15f));
    }
    return b;
}

// Strings `calls` cries together with short random pauses, so the length of the result depends on
// the draws. Each cry is a sawtooth sent through a resonant band, as in a throat.
Buffer Gull(Rng& rng, int calls, float baseHz) {
    Buffer b;
    float t = 0;
    for (int c = 0; c < calls; ++c) {
        float len = rng.Range(0.25f, 0.45f);
        Buffer cry(Frames(len));
        float phase = 0;
        BandPass formant(rng.Range(1800, 2600), 2.0f);
        OnePole soft(4500.0f);
        for (size_t i = 0; i < cry.size(); ++i) {
            float u = TimeOf(i) / len;
            // "kee-ow": up quickly, then a long fall, with a rough vibrato.
            float contour = u < 0.15f ? u / 0.15f : 1.0f - (u - 0.15f) / 0.85f;
            // The contour runs 0, 1, 0, which takes the pitch from 0.65 to 1.4 times baseHz and
            // back. With 1370 Hz that is about 890 Hz up to 1918 Hz, before the 28 Hz vibrato of 3
            // percent.
            float f = baseHz * (0.65f + 0.75f * contour) * (1.0f + 0.03f * std::sin(TwoPi * 28.0f * TimeOf(i)));
            phase += f / float(SampleRate);
            phase -= std::floor(phase);
            float saw = 2.0f * phase - 1.0f;
            // The min() holds the sine at its zero from u = 0.91 onwards; without it the envelope
            // would turn negative and the cry would swell up again at the end.
            float env = std::sin(Pi * std::min(1.0f, u * 1.1f)) * (u < 0.9f ? 1.0f : (1.0f - u) * 10.0f);
            cry[i] = soft.LowPass(formant.Process(saw + 0.05f * rng.Bipolar())) * env;
        }
        MixInto(b, cry, t);
        t += len + rng.Range(0.05f, 0.2f);
    }
    Normalise(b, 0.6f);
    Fade(b, 0.005f, 0.05f);
    return b;
}

/// A distant town: murmur, a few footsteps of traffic, and a musical colour per country.
Buffer Country(Rng& rng, float seconds, int country) {
    Buffer b(Frames(seconds));
    PinkNoise pink(rng);
    BandPass murmur(450.0f, 0.8f);
    Drift crowd(rng, 0.5f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = murmur.Process(pink.Next()) * (0.3f + 0.4f * crowd.Next());
    // Plucks random notes of the scale until 1.5 s before the end, so that the last 1.4 s note
    // still fits. `rate` divides the pauses: 3.5 gives 0.14 to 0.43 s between notes, 1.6 gives
    // 0.31 to 0.94 s.
    auto scalePluck = [&](const std::vector<float>& scale, float rate, float brightness, float gain) {
        float t = 0.3f;
        while (t < seconds - 1.5f) {
            // The modulo keeps the index in range should the product round up to the size of the
            // scale.
            float hz = scale[size_t(rng.Uniform() * float(scale.size())) % scale.size()];
            MixInto(b, Pluck(rng, hz, 1.4f, brightness), t, gain * rng.Range(0.6f, 1.0f));
            t += rng.Range(0.5f, 1.5f) / rate;
        }
    };
    switch (country) {
    case 1: { // France: a musette drone with a slow melody above it
        Buffer reed(b.size());
        float melody[] = {392.0f, 440.0f, 493.9f, 523.3f, 493.9f, 440.0f};
        for (size_t i = 0; i < reed.size(); ++i) {
            float t = TimeOf(i);
            // Each note holds for 1.5 s and the six repeat every 9 s: t = 4 picks index 2, t = 10
            // picks index 0 again.
            float hz = melody[size_t(t / 1.5f) % 6];
            float v = 0;
            // Three reeds slightly out of tune beat against each other, at about 1.6 Hz on the 392
            // Hz note, which gives the wavering musette sound.
            for (float detune : {1.0f, 1.004f, 0.996f})
                v += std::sin(TwoPi * hz * detune * t) + 0.4f * std::sin(TwoPi * 2 * hz * detune * t);
            reed[i] = v * 0.15f + 0.1f * std::sin(TwoPi * 196.0f * t);
        }
        MixInto(b, reed, 0, 0.5f);
        break;
    }
    case 2: // Italy: church bells across the water
        // In the 16.5 s clip the bells start at 0.5, 3, 5.5, 8, 10.5 and 13 s. The last one ends
        // at 16 s, right at the loop point, so none is cut by the seam.
        for (float t = 0.5f; t < seconds - 3.0f; t += 2.5f)
            MixInto(b, Bell(rng.Uniform() < 0.5f ? 392.0f : 330.0f, 3.0f, 0.7f), t, 0.35f);
        break;
    case 3: // Spain: a guitar in the Phrygian mode
        scalePluck({164.8f, 174.6f, 207.7f, 220.0f, 246.9f, 261.6f, 329.6f}, 2.2f, 0.6f, 0.5f);
        break;
    case 4: // Greece: a bright, quick bouzouki line
        scalePluck({293.7f, 311.1f, 370.0f, 392.0f, 440.0f, 466.2f, 587.3f}, 3.5f, 0.85f, 0.4f);
        break;
    case 5: // Oriental: an oud in a Hijaz scale, slower
        scalePluck({146.8f, 155.6f, 185.0f, 196.0f, 220.0f, 233.1f, 261.6f}, 1.6f, 0.4f, 0.55f);
        break;
    // Any other number leaves the bare murmur of the town.
    default:
        break;
    }
    return b;
}

Buffer Thunder(Rng& rng, float seconds) {
    Buffer b(Frames(seconds));
    BrownNoise brown(rng);
    OnePole lp(180.0f);
    Drift rumble(rng, 3.0f);
    // The crack is a 0.15 s burst of unfiltered noise, laid over the rumble somewhere in its first
    // 0.3 s while the rumble is still building.
    float crack = rng.Range(0.0f, 0.3f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        // The decay is tied to the length, so each clip has fallen to about e^-3, or 5 percent, at
        // its end, where the fade takes over.
        float env = (1.0f - std::exp(-t * 6.0f)) * std::exp(-t * 3.0f / seconds);
        float r = rumble.Next();
        b[i] = lp.LowPass(brown.Next() * 3.0f) * env * (0.4f + r * r * 1.6f);
        if (t > crack && t < crack + 0.15f) b[i] += rng.Bipolar() * 0.5f * (1.0f - (t - crack) / 0.15f);
    }
    Fade(b, 0.01f, 0.8f);
    Normalise(b, 0.9f);
    return b;
}

/// Bandwidth of a ship's radio, some grit, a hiss and a squelch at both ends.
Buffer RadioEffect(Rng& rng, const Buffer& voice) {
    // The extra half second holds 0.2 s before the voice and 0.3 s after it, so the squelch bursts
    // at both ends do not cover the words.
    Buffer b(voice.size() + Frames(0.5f));
    OnePole hp(350.0f);
    OnePole lp(3000.0f);
    OnePole hissFilter(5000.0f);
    size_t lead = Frames(0.2f);
    for (size_t i = 0; i < b.size(); ++i) {
        // Testing i >= lead first matters: the indices are unsigned, and i - lead would wrap to a
        // huge number during the lead-in.
        float v = i >= lead && i - lead < voice.size() ? voice[i - lead] : 0.0f;
        // Band-limiting comes before the distortion. The tanh lifts quiet speech nearly threefold
        // and squeezes the loud parts: 0.1 becomes 0.29, while 1.0 stays just under 1.
        v = std::tanh(3.0f * lp.LowPass(hp.HighPass(v)));
        b[i] = v * 0.8f + hissFilter.HighPass(rng.Bipolar()) * 0.012f;
    }
    // One burst sits at the very start, the other begins 0.12 s before the end.
    for (float at : {0.0f, TimeOf(b.size()) - 0.12f}) {
        Buffer squelch(Frames(0.12f));
        for (size_t i = 0; i < squelch.size(); ++i)
            squelch[i] = rng.Bipolar() * (1.0f - TimeOf(i) / 0.12f);
        MixInto(b, squelch, at, 0.4f);
    }
    Normalise(b, 0.8f);
    return b;
}

/// Chatter with no words, used when espeak-ng is not installed.
Buffer Chatter(Rng& rng, float seconds) {
    Buffer b(Frames(seconds));
    PinkNoise pink(rng);
    BandPass formant1(700.0f, 3.0f), formant2(1200.0f, 4.0f);
    // Time left in the current syllable, in seconds. Starting at 0 makes the first sample draw a
    // length and a gate; about one syllable in five is closed and becomes a pause.
    float syllable = 0;
    float gate = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        syllable -= 1.0f / float(SampleRate);
        if (syllable <= 0) {
            syllable = rng.Range(0.08f, 0.22f);
            gate = rng.Uniform() < 0.8f ? 1.0f : 0.0f;
        }
        float voiced = std::sin(TwoPi * 140.0f * TimeOf(i)) > 0.6f ? 1.0f : 0.0f;
        b[i] = (formant1.Process(voiced + 0.3f * pink.Next()) + formant2.Process(voiced)) * gate;
    }
    return b;
}

// Speak() returns an empty buffer on any failure, and 2.5 s of chatter takes its place. Both pass
// through the same radio effect, so a radio sound is produced either way, though its length and
// its draws differ.
Buffer Voice(Rng& rng, const std::string& text) {
    Buffer spoken = Speak(text, "en-gb", 150, 45);
    if (spoken.empty()) spoken = Chatter(rng, 2.5f);
    return RadioEffect(rng, spoken);
}

// The overlap is fixed at 0.5 s, so callers render half a second more than the loop lasts: 4.5 s
// for a 4 s engine, 10.5 s for 10 s of sea. Set `periodic` for material that repeats in step with
// the loop, not for noise.
Buffer Loop(const Buffer& b, float seconds, bool periodic = false) {
    return MakeLoop(b, seconds, 0.5f, periodic);
}

// Loudness of each sound so that none stands out of the mix before the game's own volume ranges
// apply: the engine and the storm on top, the sea beneath them, the port and the towns under
// that; the blows, horn and thunder loudest among the one-shots, the interface below the voices.
float LevelOf(const std::string& name) {
    // Entries are name prefixes and the first match wins, so a longer name must stand before a
    // shorter one it begins with. "DamageHitAlarm" gets -16 because it precedes "DamageHit"; in
    // the other order it would get -11.
    static const std::pair<const char*, float> levels[] = {
        {"ExteriorEngine", -15},
        {"InteriorEngine", -17},
        {"AmbientExteriorSound", -19},
        {"AmbientInteriorSound", -21},
        {"AmbientStormWavesExterior", -16},
        {"AmbientStormWavesInterior", -18},
        {"AmbientPortIndustrial", -21},
        {"AmbientCalmWavesPort", -20},
        {"AmbientStormWavesPort", -17},
        {"RainExterior", -19},
        {"RainInterior", -21},
        {"Country_", -21},
        {"HarborSound", -18},
        {"CrashShallowWater", -16},
        {"MissionComplete", -15},
        {"RadarWarning", -15},
        {"Seagull_", -17},
        {"RadioVoice_", -15},
        {"AreaDocking_", -15},
        {"BoatHit", -11},
        {"DamageHitAlarm", -16},
        {"DamageHit", -11},
        {"Horn", -11},
        {"AnchorChain", -15},
        {"AnchorSplash", -14},
        {"Thunder_", -11},
    };
    // Searching backwards from position 0 can only match at the start of the name, which makes
    // rfind() a prefix test.
    for (const auto& [prefix, db] : levels)
        if (name.rfind(prefix, 0) == 0) return db;
    return -17; // the interface sounds
}

} // namespace

Buffer Speak(const std::string& text, const std::string& voice, int wordsPerMinute, int pitch) {
    std::filesystem::path temp = std::filesystem::temp_directory_path() / "portolan-soundgen-voice.wav";
    // Quotes, backslashes, dollar signs and backticks are dropped because the text sits between
    // single quotes in a shell command. An apostrophe is therefore lost: "don't" is spoken as
    // "dont".
    std::string quoted;
    for (char c : text)
        if (c != '\'' && c != '"' && c != '\\' && c != '$' && c != '`') quoted += c;
    std::string command = "espeak-ng -w '" + temp.string() + "' -v " + voice + " -s " + std::to_string(wordsPerMinute) +
                          " -p " + std::to_string(pitch) + " '" + quoted + "' >/dev/null 2>&1";
    // A missing espeak-ng also ends here, as the shell then reports a non-zero status.
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(temp, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(temp);
    portolan::PcmData pcm;
    std::string error;
    // The resampler below reads one channel and divides by a ratio taken from the sample rate, so
    // stereo or a rate of zero counts as a failure too.
    if (!portolan::DecodeWav(bytes.data(), bytes.size(), pcm, error) || pcm.channels != 1 || pcm.sampleRate <= 0)
        return {};
    // Linear resampling to the tool's rate is plenty for a voice squeezed through a radio.
    double ratio = double(pcm.sampleRate) / SampleRate;
    // At half the tool's rate the ratio is 0.5, so 1000 samples become 2000, and output sample 3
    // reads position 1.5, midway between source samples 1 and 2.
    Buffer out(size_t(double(pcm.samples.size()) / ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        double src = double(i) * ratio;
        size_t k = size_t(src);
        double frac = src - double(k);
        // The clamps let the last output samples repeat the final source sample instead of reading
        // past it. With no samples the output is empty and the loop does not run.
        float a = pcm.samples[std::min(k, pcm.samples.size() - 1)] / 32768.0f;
        float c = pcm.samples[std::min(k + 1, pcm.samples.size() - 1)] / 32768.0f;
        out[i] = float(a + (c - a) * frac);
    }
    return out;
}

// The functions stored here run after Catalogue() has returned, so they capture loop counters and
// texts by value; a reference would outlive its variable.
std::vector<SoundRecipe> Catalogue() {
    std::vector<SoundRecipe> list;
    auto add = [&](std::string name, bool loop, std::string what, std::function<Buffer(Rng&)> make) {
        // The level has to be looked up before `name` is moved into the recipe. The braces below
        // fill the SoundRecipe fields in the order of their declaration.
        float level = LevelOf(name);
        list.push_back({std::move(name), loop, std::move(what), level, std::move(make)});
    };
    // Interface sounds, named after the SoundNames members.
    add("PopupOpen", false, "rising two-tone blip", [](Rng&) { return Blip(600, 950, 0.14f); });
    add("PopupClose", false, "falling two-tone blip", [](Rng&) { return Blip(950, 520, 0.14f); });
    add("ButtonGenericTap", false, "short click", [](Rng& r) { return Click(r); });
    add("PayButton", false, "two bright register bells", [](Rng&) {
        Buffer b = Bell(1318.5f, 0.5f, 0.8f);
        MixInto(b, Bell(1760.0f, 0.5f, 0.8f), 0.08f);
        Normalise(b, 0.6f);
        return b;
    });
    add("ReceiveMoney", false, "jingle of coins", [](Rng& r) { return Coins(r, 9, 0.7f); });
    add("PlayButton", false, "rising major arpeggio", [](Rng&) {
        return Arpeggio({523.3f, 659.3f, 784.0f}, 0.07f, 0.4f, 0.6f);
    });
    add("ActionDeniedButton", false, "two low buzzes", [](Rng&) { return Buzz(2); });
    add("MissionComplete", false, "short fanfare", [](Rng&) {
        return Arpeggio({523.3f, 659.3f, 784.0f, 1046.5f, 784.0f, 1046.5f}, 0.13f, 0.9f, 0.9f);
    });
    add("MessageBoard", false, "soft ding-dong chime", [](Rng&) {
        Buffer b = Bell(880.0f, 0.9f, 0.5f);
        MixInto(b, Bell(698.5f, 1.0f, 0.5f), 0.3f);
        Normalise(b, 0.55f);
        return b;
    });
    add("RadarWarning", false, "three warning beeps", [](Rng&) { return Beeps(1000.0f, 3, 0.12f, 0.08f); });
    add("BoatHit", false, "heavy hull impact", [](Rng& r) { return Impact(r, 1.4f, 1.2f); });
    // Everything laid over the water ends before the 12 s loop point: the bell at 6 s and the two
    // gull calls by 8.6 s at the latest. Only water and wind cross the seam.
    add("HarborSound", true, "harbour ambience: lapping water, wind, distant bells", [](Rng& r) {
        Buffer b = Lapping(r, 12.5f, 0.2f);
        MixInto(b, Sea(r, 12.5f, 0.3f, 0.2f), 0, 0.4f);
        MixInto(b, Bell(330.0f, 3.0f, 0.4f), 3.0f, 0.05f);
        MixInto(b, Gull(r, 2, 1500.0f), 7.5f, 0.12f);
        return Loop(b, 12.0f);
    });
    // Clips 1 to 4 hold 2, 1, 3 and 1 cries, at base pitches of 1370, 1490, 1610 and 1730 Hz.
    for (int i = 1; i <= 4; ++i)
        add("Seagull_" + std::to_string(i), false, "gull cry",
            [i](Rng& r) { return Gull(r, i == 3 ? 3 : (i % 2) + 1, 1250.0f + 120.0f * float(i)); });

    // Each line is both spoken and quoted in the description. File names are numbered by position,
    // so inserting a line in the middle renames the ones after it.
    const char* docking[] = {
        "You are entering the docking area. Reduce speed.",
        "Docking area ahead. Dead slow, please.",
        "Harbour control. Your berth is marked. Bring her in gently.",
        "Approaching the berth. Use your side thrusters and mind the quay.",
    };
    // The count has to follow the size of the array above.
    for (int i = 0; i < 4; ++i)
        add("AreaDocking_" + std::to_string(i + 1), false, std::string("radio: \"") + docking[i] + "\"",
            [text = std::string(docking[i])](Rng& r) { return Voice(r, text); });
    const char* radio[] = {
        "Harbour control to all vessels. Wind north west, force three. Good sailing.",
        "Pilot boat leaving the breakwater. Keep clear of the fairway.",
        "Tanker Aurora, you are cleared to proceed to anchorage two.",
        "All stations. Fog expected after sunset. Reduce speed and sound your horn.",
        "Container ship Meridian, berth four is free. Approach from the south.",
        "Coast guard, routine check. Please confirm your destination and cargo.",
        "Fishing fleet returning to port. Watch for small boats near the lighthouse.",
    };
    // As with the docking lines, the 7 must match the number of texts.
    for (int i = 0; i < 7; ++i)
        add("RadioVoice_" + std::to_string(i + 1), false, std::string("radio: \"") + radio[i] + "\"",
            [text = std::string(radio[i])](Rng& r) { return Voice(r, text); });

    // The ship's sound set (SoundType members).
    add("ExteriorEngine", true, "diesel engine heard from outside",
        [](Rng& r) { return Loop(Engine(r, 4.5f, 4.0f, 24.0f, 700.0f), 4.0f, true); });
    add("InteriorEngine", true, "diesel engine heard from the bridge, muffled",
        [](Rng& r) { return Loop(Engine(r, 4.5f, 4.0f, 24.0f, 260.0f), 4.0f, true); });
    add("AmbientExteriorSound", true, "open sea: wash and light wind",
        [](Rng& r) { return Loop(Sea(r, 10.5f, 0.5f, 0.3f), 10.0f); });
    add("AmbientInteriorSound", true, "open sea heard from inside",
        [](Rng& r) { return Loop(Sea(r, 10.5f, 0.1f, 0.1f), 10.0f); });
    add("AmbientStormWavesExterior", true, "storm sea with gusts",
        [](Rng& r) { return Loop(Sea(r, 10.5f, 0.9f, 1.0f), 10.0f); });
    add("AmbientStormWavesInterior", true, "storm sea heard from inside",
        [](Rng& r) { return Loop(Sea(r, 10.5f, 0.3f, 0.7f), 10.0f); });
    // The generic set (GenericSound members).
    add("AmbientPortIndustrial", true, "port machinery: hum, clanks, a reversing beeper", [](Rng& r) {
        Buffer b(Frames(12.5f));
        OnePole lp(300.0f);
        // The 100 and 150 Hz hums complete whole cycles in 12 s, so they meet themselves in step
        // at the loop point.
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(i);
            b[i] = 0.3f * std::sin(TwoPi * 100.0f * t) + 0.15f * std::sin(TwoPi * 150.0f * t) +
                   0.4f * lp.LowPass(r.Bipolar());
        }
        // The last clank starts before 11.5 s and lasts 0.4 s, so it is over before the loop
        // point. The beeper below runs from 4 to 6.25 s.
        for (float t = 0.5f; t < 11.5f; t += r.Range(0.7f, 2.0f))
            MixInto(b, Clink(r, r.Range(300, 700), 0.4f), t, r.Range(0.3f, 0.8f));
        MixInto(b, Beeps(1200.0f, 5, 0.25f, 0.25f), 4.0f, 0.15f);
        return Loop(b, 12.0f);
    });
    add("AmbientCalmWavesPort", true, "calm water lapping at the quay",
        [](Rng& r) { return Loop(Lapping(r, 10.5f, 0.2f), 10.0f); });
    add("AmbientStormWavesPort", true, "rough water slapping the quay", [](Rng& r) {
        Buffer b = Lapping(r, 10.5f, 0.9f);
        MixInto(b, Sea(r, 10.5f, 0.8f, 0.9f), 0, 0.5f);
        return Loop(b, 10.0f);
    });
    add("RainInterior", true, "rain on the bridge windows", [](Rng& r) { return Loop(Rain(r, 8.5f, true), 8.0f); });
    add("RainExterior", true, "rain on deck and sea", [](Rng& r) { return Loop(Rain(r, 8.5f, false), 8.0f); });
    // Country ambience of the nearest port (CountryName members).
    const char* countries[] = {"France", "Italy", "Spain", "Greece", "Oriental"};
    // Names, descriptions and the cases in Country() must stay in the same order: index 2 is Spain
    // here and case 3 there.
    const char* colours[] = {"a musette", "church bells", "a Phrygian guitar", "a bouzouki", "an oud"};
    for (int c = 0; c < 5; ++c)
        add(std::string("Country_") + countries[c], true, std::string("distant town with ") + colours[c],
            [c](Rng& r) { return Loop(Country(r, 16.5f, c + 1), 16.0f); });
    // One-shots of the ship.
    add("Horn", false, "ship's horn", [](Rng& r) {
        Buffer b(Frames(2.6f));
        Drift wow(r, 2.0f);
        float p1 = 0, p2 = 0;
        OnePole lp(1400.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(i);
            float f = 110.0f * (1.0f + 0.004f * wow.Next());
            p1 += f / float(SampleRate);
            // The second sawtooth runs 0.6 percent sharp, 110.66 Hz against 110, and the slow
            // beating between the two thickens the horn.
            p2 += f * 1.006f / float(SampleRate);
            float saw = (p1 - std::floor(p1)) * 2 - 1 + (p2 - std::floor(p2)) * 2 - 1;
            // Rises over 0.15 s and falls over the last 0.5 s. The 2.6 repeats the buffer length
            // and has to change with it.
            float env = std::min(1.0f, t / 0.15f) * std::min(1.0f, (2.6f - t) / 0.5f);
            b[i] = lp.LowPass(saw) * env;
        }
        Normalise(b, 0.8f);
        return b;
    });
    add("AnchorChain", false, "anchor chain running out", [](Rng& r) {
        Buffer b(Frames(3.2f));
        // `rate` is links per second. It loses 0.08 with each link, so the chain slows from 26 to
        // roughly 20 a second over the 3 s.
        float t = 0.0f, rate = 26.0f;
        while (t < 3.0f) {
            MixInto(b, Clink(r, r.Range(600, 1100), 0.12f), t, r.Range(0.4f, 1.0f));
            t += 1.0f / rate * r.Range(0.7f, 1.3f);
            rate = std::max(8.0f, rate - 0.08f);
        }
        Fade(b, 0.0f, 0.4f);
        Normalise(b, 0.7f);
        return b;
    });
    add("AnchorSplash", false, "anchor hitting the water", [](Rng& r) {
        Buffer b(Frames(1.6f));
        OnePole lp(1800.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(i);
            // The burst opens within a few hundredths of a second and then dies away; the rising
            // chirps added below are the bubbles.
            b[i] = lp.LowPass(r.Bipolar()) * (1.0f - std::exp(-t * 200.0f)) * std::exp(-t * 3.5f);
        }
        for (int k = 0; k < 12; ++k)
            MixInto(b, Chirp(r.Range(300, 700), r.Range(900, 1500), 0.06f, 40.0f), r.Range(0.1f, 1.2f), 0.15f);
        Normalise(b, 0.8f);
        return b;
    });
    add("CrashShallowWater", true, "hull grinding on sand and gravel", [](Rng& r) {
        Buffer b(Frames(3.5f));
        BrownNoise brown(r);
        BandPass grind(350.0f, 1.2f);
        // Brown noise through a resonance makes the grinding, and about one sample in 250 adds a
        // single spike for the gravel.
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = grind.Process(brown.Next() * 4.0f) + (r.Uniform() < 0.004f ? r.Bipolar() : 0.0f);
        return Loop(b, 3.0f);
    });
    add("DamageHit", false, "collision impact", [](Rng& r) { return Impact(r, 1.2f, 0.9f); });
    add("DamageHitAlarm", false, "two-tone alarm", [](Rng&) {
        Buffer b(Frames(1.6f));
        OnePole lp(2500.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(i);
            // The tone switches every 0.2 s. Both pitches fit whole cycles into that time, 140 and
            // 104, so the wave restarts at zero phase at each switch and does not click.
            float hz = int(t / 0.2f) % 2 == 0 ? 700.0f : 520.0f;
            b[i] = lp.LowPass(std::sin(TwoPi * hz * t) > 0 ? 0.5f : -0.5f);
        }
        Fade(b, 0.01f, 0.05f);
        Normalise(b, 0.35f);
        return b;
    });
    // The three claps last 4.5, 5.5 and 6.5 s.
    for (int i = 1; i <= 3; ++i)
        add("Thunder_" + std::to_string(i), false, "thunder clap and rumble",
            [i](Rng& r) { return Thunder(r, 3.5f + float(i)); });
    return list;
}

} // namespace soundgen
