#pragma once
#include <vector>

#include "common/parking_result.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace portolan {

class ColliderHit;
class Transform;

/// The berth marker of the destination: once a second it judges how the ship lies in the berth
/// and tells the sailing controller through `onParking`.
class ParkingScript : public Component {
public:
    /// Raised by every check: the result and, for Correct, the heading difference in degrees.
    static inline Event<ParkingResult, float> onParking;

    Ref<ColliderHit> floor;
    std::vector<Ref<ColliderHit>> walls;
    float elapsedUpdateParkingTime = 0;
    float updateParkingTime = 1;
    Ref<Transform> collidersHolder;
    Ref<Transform> graphicHolder;
    float defaultBoatWidth = 8;
    float defaultBoatHeight = 1.5f;

    /// Heading difference at and beyond which a ship in the berth lies the wrong way, degrees.
    static constexpr float kWrongWayAngle = 30;

    struct Verdict {
        ParkingResult result = ParkingResult::Outside;
        float angle = 0;
    };
    /// The judgement of one check. `shipYaw` is negative when the floor holds nothing.
    static Verdict Judge(float shipYaw, bool touchesEdge, float berthYaw);

    /// Finds the floor ("CollidersHolder/Floor") and the edges ("CollidersHolder/Wall...") of the
    /// marker template when they were not set.
    void Awake() override;
    void Update() override;
    /// One check now; returns what it raised.
    Verdict CheckParking();
    /// Fits the marker to a ship of length `width` and beam `height`.
    void ScaleParkingSpot(float width, float height);
};

} // namespace portolan
