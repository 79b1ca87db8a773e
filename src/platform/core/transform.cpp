/*
 * Keeps each placement relative to its parent and works out world values by walking up the parent
 * chain on every call, with nothing cached. World setters therefore convert back through the
 * parent before storing. The hierarchy half keeps parent_ and the parent's children_ in step;
 * SetParent builds on DetachFromParent and also handles scene changes and activation.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace portolan {

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Kept at unit length, so that repeated products, as in Rotate, do not drift away from a pure
    // rotation.
    localRotation_ = q.Normalized();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and leaves rotations out, so the result is only approximate under a
    // rotated parent with uneven scale.
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // TransformDirection turns the delta but does not scale it, so the distance is in world units
    // even under a scaled parent.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulers);
    // The side of the product picks the axes: q on the right turns about the transform's own axes,
    // q on the left of the world rotation about the world's.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, bool relativeToSelf) {
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same q, so it keeps the same
    // side towards the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target within about 1e-6 units (the limit is squared) gives no usable direction, so the
    // rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the walks up parent_ endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Warning("Cannot parent " + name() + " under itself or its own child.");
        return;
    }
    // Read before the links change, because the world values depend on the old parent chain.
    bool wasActive = gameObject().activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    if (newParent) {
        // The scene move comes between detaching and attaching, while this transform has no
        // parent.
        if (newParent->gameObject().scene() != gameObject().scene())
            SceneManager::MoveToScene(&gameObject(), *newParent->gameObject().scene());
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Local scale is world scale over parent scale: 2 under a parent of 4 becomes 0.5. An axis
        // where the parent's scale is 0 takes the world value undivided.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Compared only after links and placement are final, so the callbacks meet the new hierarchy.
    // Nothing is reported when the state is unchanged or while Lifecycle is building.
    bool nowActive = gameObject().activeInHierarchy();
    if (wasActive != nowActive && !Lifecycle::Building()) {
        if (nowActive)
            Lifecycle::HierarchyActivated(gameObject());
        else
            Lifecycle::HierarchyDeactivated(gameObject());
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Log::Warning("Child index " + std::to_string(index) + " out of range on " + name());
        return nullptr;
    }
    return children_[size_t(index)];
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    // Siblings may share a name: for "a/b", an "a" without a "b" does not end the search, and the
    // next "a" is tried. Children waiting to be destroyed are passed over.
    for (Transform* child : children_) {
        if (child->name() != head || child->gameObject().IsDestroyPending()) continue;
        if (slash == std::string::npos) return child;
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // A root has no parent list, so its index is its place among the scene's roots, or 0 when
        // it is not found there.
        auto roots = gameObject().scene()->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &gameObject()) return int(i);
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the range fits the shorter list: of 3 siblings 2 remain, and
    // index 2 puts this one last. SetAsLastSibling passes 3 and relies on this.
    index = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent removes the child from children_, which would upset a loop over the list itself.
    auto copy = children_;
    for (Transform* child : copy)
        child->SetParent(nullptr, true);
}

} // namespace portolan
