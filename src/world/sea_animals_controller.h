#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Animator;

/// A sea animal (a group of dolphins): plays its animation once a few seconds after it appears and
/// then every half minute to a minute.
class SeaAnimalsController : public Component {
public:
    void Start() override;

    Ref<Animator> animComponent;
    /// The state of the animator that is played each time.
    static constexpr const char* kPlayState = "Jump";

private:
    Routine PlayAfter(int seconds);
};

} // namespace portolan
