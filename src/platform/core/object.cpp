/*
 * Hands out ids from a table of slots, reusing the most recently freed slot first, and looks
 * objects up by them. Register, Unregister and Resolve share one static table, and the generation
 * check decides whether an id still counts.
 */
#include "platform/core/object.h"

#include <vector>

namespace portolan {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so a zero id is always null
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

Registry& Table() {
    static Registry registry;
    return registry;
}

} // namespace

ObjectId ObjectRegistry::Register(Object* object) {
    Registry& r = Table();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = object;
    ++r.live;
    return {index, r.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    Registry& r = Table();
    // Ignores a stale id, so a repeated call cannot put one slot on the free list twice.
    if (id.index >= r.slots.size() || r.slots[id.index].generation != id.generation) return;
    Slot& slot = r.slots[id.index];
    slot.object = nullptr;
    // Generation 0 is reserved for the null id.
    if (++slot.generation == 0) slot.generation = 1;
    r.freeSlots.push_back(id.index);
    --r.live;
}

// When slot 5 is freed at generation 1 it moves to 2, so id {5, 1} gives null while {5, 2} finds
// the next owner.
Object* ObjectRegistry::Resolve(ObjectId id) {
    Registry& r = Table();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t ObjectRegistry::LiveCount() {
    return Table().live;
}

} // namespace portolan
