#pragma once
#include "platform/ui/image.h"

namespace portolan {

/// The pictures of the radar and the sea map, made once and shared: the map picture from the
/// world content, and pins, sweep, arrow and ship marker drawn in code.
class RadarPictures {
public:
    /// "world/map.png": the whole world, north up (a checkerboard, logged, when it is missing).
    static const Sprite& MapPicture();
    /// Round pins: a port in white, the destination in orange; rigs as a square platform.
    static const Sprite& PortPin();
    static const Sprite& DestinationPin();
    static const Sprite& OilRigPin();
    static const Sprite& DestinationOilRigPin();
    /// A fading green wedge whose leading edge points up.
    static const Sprite& Sweep();
    /// An arrow head pointing up.
    static const Sprite& Arrow();
    /// The ship seen from above, bow up.
    static const Sprite& ShipMarker();
    /// A frame with a round hole: hides the square corners of what is drawn under it.
    static const Sprite& Bezel();
    /// A rounded label behind a port name: dark for white text, orange for the destination.
    static const Sprite& Tag();
    static const Sprite& DestinationTag();
};

} // namespace portolan
