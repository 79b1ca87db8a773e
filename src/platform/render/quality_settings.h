#pragma once

namespace portolan {

/// The engine's quality presets, chosen by index. What each preset changes is kept here:
///   0 low, 1 medium, 2 high, 3 reduced (a device short of memory).
/// A preset sets how many of their particles the particle systems emit and how finely the sea is shaded.
class QualitySettings {
public:
    static constexpr int kPresetCount = 4;

    static int GetQualityLevel();
    /// An index outside 0 ... 3 is clamped to the nearest preset.
    static void SetQualityLevel(int index);
    /// Share (0 ... 1) of each particle system's emission that is really emitted.
    static float ParticleBudget();
    /// How the sea's pixels are shaded: 1 the longest wave where the grid is too coarse for it
    /// over the grid's waves, 2 also ripples read from a small texture, 0 the grid's waves only
    /// (and the sun's glitter path).
    static constexpr int kWaterDetailCount = 3;
    static int WaterDetail();
};

} // namespace portolan
