#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Camera;

/// Keeps its object facing a camera (the main camera when none is set), every frame or once.
class LookAtCamera : public Component {
public:
    Ref<Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void Start() override;
    void LateUpdate() override;

private:
    void Face();
};

} // namespace portolan
