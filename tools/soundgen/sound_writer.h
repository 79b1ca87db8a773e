#pragma once
#include <string>

#include "synth.h"

namespace soundgen {

/// 16-bit mono PCM WAV. False with a reason when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& samples, std::string& error);
/// Ogg Vorbis mono at the given quality (-0.1 … 1). The stream serial comes from `seed`, so the
/// same samples always give the same bytes.
bool WriteOgg(const std::string& path, const Buffer& samples, float quality, uint64_t seed, std::string& error);

} // namespace soundgen
