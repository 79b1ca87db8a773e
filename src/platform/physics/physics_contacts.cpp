// Contact bookkeeping: after each Bullet step the touching collider pairs are compared with the
// previous step's, and enter/exit callbacks are delivered outside Bullet.
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace portolan {
namespace {

// The index fills the high 32 bits and the generation the low ones, so index 2 with generation 5
// gives 0x0000000200000005. An index reused with another generation therefore gives a different
// key.
uint64_t KeyOf(const ObjectId& id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// Tells one side of a pair about the other. DispatchEvents calls it twice for an event, the second
// time with the sides exchanged and flipped set, because the pair is stored from a's point of
// view.
void Deliver(PhysicsEventType type, const Ref<Collider>& self, const Ref<Collider>& other, const ContactPair& pair,
             bool flipped) {
    Collider* s = self.Get();
    Collider* o = other.Get();
    // If either reference no longer resolves, the event is dropped without a callback.
    if (!s || !o) return;

    Collision collision;
    bool isCollision = type == PhysicsEventType::CollisionEnter || type == PhysicsEventType::CollisionExit;
    if (isCollision) {
        collision.collider = o;
        collision.gameObject = &o->gameObject();
        collision.rigidbody = o->attachedRigidbody();
        // The stored value is b's velocity minus a's. With a at rest and b falling at (0, -3, 0),
        // a hears (0, -3, 0) and b hears (0, 3, 0).
        collision.relativeVelocity = flipped ? -pair.relativeVelocity : pair.relativeVelocity;
        if (type == PhysicsEventType::CollisionEnter) {
            collision.contacts.reserve(pair.contacts.size());
            // Taken by value, so turning a point round for b leaves the stored pair unchanged.
            for (ContactPoint cp : pair.contacts) {
                if (flipped) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                collision.contacts.push_back(cp);
            }
        }
    }

    // The collider's own object hears it, and so does its Rigidbody's object when that is another one.
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&s->gameObject())};
    if (Rigidbody* rb = s->attachedRigidbody(); rb && &rb->gameObject() != &s->gameObject())
        targets.emplace_back(&rb->gameObject());

    for (const Ref<GameObject>& target : targets) {
        GameObject* go = target.Get();
        if (!go || go->IsDestroyPending() || !go->activeInHierarchy()) continue;
        // Callbacks may add or remove components, which could upset a loop over the live list. The
        // loop below walks this snapshot and looks up each reference again just before use.
        std::vector<Ref<Component>> components;
        components.reserve(go->components().size());
        for (const auto& c : go->components())
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || c->IsDestroyPending() || !c->enabled()) continue;
            // Any earlier callback may have destroyed either collider.
            Collider* otherNow = other.Get();
            if (!otherNow || !self) return;
            switch (type) {
            case PhysicsEventType::TriggerEnter:
                c->OnTriggerEnter(*otherNow);
                break;
            case PhysicsEventType::TriggerExit:
                c->OnTriggerExit(*otherNow);
                break;
            case PhysicsEventType::CollisionEnter:
                c->OnCollisionEnter(collision);
                break;
            case PhysicsEventType::CollisionExit:
                c->OnCollisionExit(collision);
                break;
            }
        }
    }
}

} // namespace

// Builds the set of pairs touching now, queues events for the differences from the previous set,
// then makes it the new reference. It has to run after the Bullet step and before DispatchEvents,
// which delivers what is queued here.
void PhysicsWorldImpl::CollectContacts() {
    std::map<std::pair<uint64_t, uint64_t>, ContactPair> current;
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A solid contact counts as soon as Bullet keeps a point for it: the solver already slows
        // bodies on such near points, so waiting for real touch would report a softened impact.
        // Overlap volumes count only when they actually overlap.
        const float touching = m->getContactBreakingThreshold();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderNode* c0 = ResolvePart(o0, pt.m_index0);
            ColliderNode* c1 = ResolvePart(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            // A positive distance is a gap. At 0.01 with a breaking threshold of 0.02, a solid
            // pair counts but a trigger pair does not.
            if (pt.getDistance() > (trigger ? 0.0f : touching)) continue;
            // The near callback judges a body by the combined layers of its parts, so it can admit
            // two bodies although these particular parts may not touch. This repeats the rules for
            // the two colliders themselves.
            if (!PairAllowed(*c0, *c1)) continue;
            uint64_t k0 = KeyOf(c0->id), k1 = KeyOf(c1->id);
            // Bullet may list the two objects in either order. Sorting the keys gives one entry
            // per pair: keys 7 and 3 are stored as {3, 7}, with a being the collider of key 3.
            bool swapped = k1 < k0;
            ColliderNode* a = swapped ? c1 : c0;
            ColliderNode* b = swapped ? c0 : c1;
            auto [it, inserted] = current.try_emplace({std::min(k0, k1), std::max(k0, k1)});
            ContactPair& pair = it->second;
            // Later points of the same pair, even from another manifold, just add contacts to this
            // entry.
            if (inserted) {
                pair.a = a->collider;
                pair.b = b->collider;
                pair.trigger = trigger;
                // The solver has already changed the bodies' velocities by now, so the impact
                // speed comes from the value saved before the step. A collider without a body
                // counts as standing still.
                Vector3 va = a->owner ? a->owner->preStepVelocity : Vector3{};
                Vector3 vb = b->owner ? b->owner->preStepVelocity : Vector3{};
                pair.relativeVelocity = vb - va;
            }
            if (trigger) continue;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 toward body 0.
            Vector3 n = FromBt(pt.m_normalWorldOnB).Normalized();
            // With the sides swapped, a is body 1's collider, so the sign changes to keep the
            // normal pointing from b toward a.
            cp.normal = swapped ? -n : n;
            cp.separation = pt.getDistance();
            cp.thisCollider = a->collider;
            cp.otherCollider = b->collider;
            pair.contacts.push_back(cp);
        }
    }

    // A pair whose trigger flag changed gets an exit of the old kind here and an enter of the new
    // kind below. Moving the old entry out is fine because the whole map is replaced at the end.
    for (auto& [key, old] : pairs) {
        auto it = current.find(key);
        if (it == current.end() || it->second.trigger != old.trigger) {
            old.contacts.clear();
            pendingEvents.push_back(
                {old.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::CollisionExit, std::move(old)});
        }
    }
    for (auto& [key, now] : current) {
        auto it = pairs.find(key);
        if (it == pairs.end() || it->second.trigger != now.trigger)
            pendingEvents.push_back(
                {now.trigger ? PhysicsEventType::TriggerEnter : PhysicsEventType::CollisionEnter, now});
    }
    pairs = std::move(current);
}

// Forgets the pairs of one collider. Exits are queued here, not delivered, and since the entries
// are erased the next CollectContacts cannot report the same exit again.
void PhysicsWorldImpl::DropPairsOf(const ObjectId& collider, bool reportExit) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a.Id() == collider || it->second.b.Id() == collider) {
            if (reportExit) {
                it->second.contacts.clear();
                pendingEvents.push_back(
                    {it->second.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::CollisionExit,
                     std::move(it->second)});
            }
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorldImpl::DispatchEvents() {
    // A callback that leads back here returns at once, so the outer loop finishes its own batch
    // first.
    if (dispatching) return;
    dispatching = true;
    // Callbacks may disable colliders, which queues more events: those wait for the next step.
    std::vector<PhysicsEvent> events;
    events.swap(pendingEvents);
    for (const PhysicsEvent& e : events) {
        Deliver(e.type, e.pair.a, e.pair.b, e.pair, false);
        Deliver(e.type, e.pair.b, e.pair.a, e.pair, true);
    }
    dispatching = false;
}

} // namespace portolan
