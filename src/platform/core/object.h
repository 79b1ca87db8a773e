#pragma once
#include <cstdint>
#include <type_traits>

namespace portolan {

/// Identity of a live engine object: a slot and the generation it had when the object was made.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

class Object;

/// Slot table of every live GameObject and Component. Freed slots bump their generation,
/// so handles to a destroyed object stop resolving.
class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id);
    static uint32_t LiveCount();
};

/// Base of GameObject and Component: carries the registry identity.
class Object {
public:
    Object() : id_(ObjectRegistry::Register(this)) {}
    virtual ~Object() { ObjectRegistry::Unregister(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    uint32_t GetInstanceID() const { return id_.index; }

private:
    ObjectId id_;
};

/// Non-owning handle that turns false once its object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const {
        if (id_.IsNull()) return nullptr;
        return static_cast<T*>(ObjectRegistry::Resolve(id_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }

private:
    ObjectId id_;
};

} // namespace portolan
