#pragma once

namespace portolan {

class GameObject;
class RadarManager;

/// The radar's widgets inside the display's radar panel: the clipped map picture under a turning
/// and zooming node, the sweep, the destination arrow, the ship marker, a frame with a round
/// screen and the distance label under it.
class RadarLayout {
public:
    /// Fills `panel` (a square) and returns its RadarManager, not yet initialised.
    static RadarManager* Build(GameObject& panel, float size);
};

} // namespace portolan
