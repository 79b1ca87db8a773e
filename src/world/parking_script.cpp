/*
 * Judges at a fixed interval how the ship lies in the berth and raises the verdict as an event.
 * Awake collects the floor and wall colliders, Update counts time, and CheckParking turns the
 * collider readings into a verdict through Judge. The floor reading supplies the ship's heading,
 * and the walls tell whether it touches an edge.
 */
#include "world/parking_script.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "world/collider_hit.h"

namespace portolan {

// The order of the tests sets the priority: an absent ship comes before a touched edge, and a
// touched edge before the heading.
ParkingScript::Verdict ParkingScript::Judge(float shipYaw, bool touchesEdge, float berthYaw) {
    if (shipYaw < 0) return {ParkingResult::Outside, 0};
    if (touchesEdge) return {ParkingResult::OnParking, 0};
    // The difference is wrapped to the shorter way round. A ship at 350 and a berth at 10 give
    // 340, then -20, so the angle is 20 and the result Correct; exactly 30 is already WrongWay.
    float diff = std::fmod(shipYaw - berthYaw, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    const float angle = std::fabs(diff);
    if (angle < kWrongWayAngle) return {ParkingResult::Correct, angle};
    return {ParkingResult::WrongWay, 0};
}

void ParkingScript::Awake() {
    Transform* holder = collidersHolder ? collidersHolder.Get() : transform().Find("CollidersHolder");
    if (!collidersHolder && holder) collidersHolder = Ref<Transform>(holder);
    if (!graphicHolder)
        if (Transform* g = transform().Find("GraphicHolder")) graphicHolder = Ref<Transform>(g);
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) {
        Transform* child = holder->GetChild(i);
        GameObject& go = child->gameObject();
        // The check reads contacts through ColliderHit, so children that lack one get it here.
        ColliderHit* hit = go.GetComponent<ColliderHit>();
        if (!hit) hit = go.AddComponent<ColliderHit>();
        if (go.name() == "Floor") {
            if (!floor) floor = Ref<ColliderHit>(hit);
        } else if (go.name().rfind("Wall", 0) == 0) {
            walls.emplace_back(hit);
        }
    }
}

void ParkingScript::Update() {
    elapsedUpdateParkingTime += Time::DeltaTime();
    if (elapsedUpdateParkingTime < updateParkingTime) return;
    elapsedUpdateParkingTime = 0;
    CheckParking();
}

ParkingScript::Verdict ParkingScript::CheckParking() {
    ColliderHit* surface = floor.Get();
    // Without a floor the heading is -1, which Judge reports as Outside.
    const float shipYaw = surface ? surface->CheckCollisionStatus() : -1.0f;
    bool touches = false;
    if (shipYaw >= 0)
        for (const Ref<ColliderHit>& wall : walls)
            if (wall && !wall->Empty()) {
                touches = true;
                break;
            }
    const float berthYaw = surface ? surface->transform().eulerAngles().y : 0.0f;
    const Verdict verdict = Judge(shipYaw, touches, berthYaw);
    onParking.Raise(verdict.result, verdict.angle);
    return verdict;
}

void ParkingScript::ScaleParkingSpot(float width, float height) {
    const float l = width / defaultBoatWidth;
    const float b = height / defaultBoatHeight;
    // Colliders carry the length on z, the graphic carries it on x, so the factors swap places.
    // With the default sizes, a ship of 16 by 4.5 gives l = 2 and b = 3: colliders (3, 3, 2),
    // graphic (2, 1, 3).
    if (collidersHolder) collidersHolder->SetLocalScale({b, 3, l});
    if (graphicHolder) graphicHolder->SetLocalScale({l, 1, b});
}

} // namespace portolan
