#pragma once
#include <vector>

#include "common/state_enums.h"
#include "platform/math/vector.h"

namespace portolan {

struct ReferencePoint;

/// What the job popups need of the sailing scene. The sailing controller registers itself while
/// it lives; without one (a popup opened alone) the popups fall back to the player state.
class JobHost {
public:
    virtual ~JobHost() = default;

    static JobHost* CurrentJobHost() { return currentJobHost_; }
    static void Register(JobHost* host) { currentJobHost_ = host; }
    static void Unregister(JobHost* host) {
        if (currentJobHost_ == host) currentJobHost_ = nullptr;
    }

    virtual Vector3 JobShipPosition() const = 0;
    virtual const std::vector<ReferencePoint>* JobPorts() const = 0;
    virtual bool JobTutorialActive() const = 0;
    virtual DockingMode JobDockingMode() const = 0;
    virtual void SetJobDockingMode(DockingMode mode) = 0;
    virtual int JobStars() const = 0;
    virtual float JobHourOfDay() const = 0;
    /// A job was taken: checkpoint, fresh job boards, cargo on deck.
    virtual void JobTaken() = 0;
    /// The job was paid: the speed boost goes, checkpoint, fresh job boards.
    virtual void JobEnded() = 0;
    /// The result popup went away.
    virtual void JobResultClosed() = 0;

private:
    static inline JobHost* currentJobHost_ = nullptr;
};

} // namespace portolan
