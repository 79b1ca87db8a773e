/*
 * Provides the shared base for the physics tests: named layers, fixed stepping, short builders for
 * boxes, balls and bodies, and a component that records contacts. A test normally creates an
 * object with Box or Ball, makes it dynamic with Body, attaches a ContactRecorder if callbacks
 * matter, and then calls Steps. An object without Body stays a static collider. The pointers
 * returned are not owning and are valid only as long as the game object lives.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace portolan::testing {

// Seconds per step; 50 steps make one second.
constexpr float kStep = 0.02f;

/// An empty physics scene with the game's layer names; every frame is exactly one physics step.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Tests look these layers up by name, but the mask test also relies on Map being number 8.
        Physics::SetLayerName(8, "Map");
        Physics::SetLayerName(9, "Bot");
        Physics::SetLayerName(10, "Boat");
    }
    static void Steps(int count) { Frames(count, kStep); }

    static GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        // The position is in world space even when a parent is given, because it is set after the
        // object has been attached.
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Ball(const std::string& name, Vector3 position, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    // Gravity is off unless asked for, so a body with a set velocity moves in a straight line.
    static Rigidbody* Body(GameObject* go, float mass = 1.0f, bool gravity = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return rb;
    }
};

/// Writes every trigger and collision callback it receives into a list of lines
/// ("TriggerEnter other", "CollisionExit other", ...) and keeps the Collision records.
class ContactRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.name()); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.name()); }
    // The record and the line are stored before the hook runs. The hook may destroy this very
    // object, so nothing may use a member after that call.
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.collider ? c.collider->name() : "?");
        if (onCollision) onCollision(*this, c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider ? c.collider->name() : "?"); }

    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    // Optional; when empty, a collision is only recorded.
    std::function<void(ContactRecorder&, const Collision&)> onCollision;

private:
    void Note(const char* what, const std::string& other) { lines.push_back(std::string(what) + " " + other); }
};

} // namespace portolan::testing
