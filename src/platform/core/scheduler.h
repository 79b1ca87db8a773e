#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace portolan {

class Component;

/// Delayed calls and routines, each owned by a component and dropped when it dies.
/// A timer or routine started during a tick first runs on a later tick.
class Scheduler {
public:
    static Scheduler& Get();

    void AddInvoke(Component* owner, std::function<void()> call, float delay, float rate, std::string name);
    void CancelInvokes(Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    RoutineId StartRoutine(Component* owner, Routine::Handle handle);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component* owner);
    /// Routine owner currently running (for nested routines).
    Component* CurrentOwner() const { return currentOwner_; }

    /// Runs due delayed calls (scaled time).
    void TickInvokes();
    /// Resumes routines whose wait is over.
    void TickRoutines();
    void Clear();
    size_t RoutineCount() const { return routines_.size(); }

private:
    struct PendingInvoke {
        Ref<Component> owner;
        std::function<void()> call;
        double due;
        float rate; // < 0: once
        std::string name;
        bool cancelled;
    };
    struct RunningRoutine {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped;
    };

    bool Resume(RunningRoutine& routine);
    bool WaitOver(const RoutineWait& wait) const;
    void Compact();

    std::vector<PendingInvoke> invokes_;
    std::vector<RunningRoutine> routines_;
    RoutineId lastRoutineId_ = 0;
    Component* currentOwner_ = nullptr;
    bool ticking_ = false;
};

} // namespace portolan
