#pragma once
#include "common/parking_result.h"
#include "common/screen_names.h"
#include "platform/core/event.h"

namespace portolan {

class GameStatusTracker;
class LevelManager;
enum class ServicesPointType;

/// The job loop as the sailing scene runs it: the experience manager, the berth's and the service
/// points' reports, and what taking and finishing a job does to the scene.
class JobFlow {
public:
    explicit JobFlow(LevelManager& level) : level_(level) {}

    /// Scene start: the experience manager from the saved points, the controller as the job
    /// popups' host, and the berth's, service points' and radar's reports.
    void Start(const GameStatusTracker& status);
    /// Scene end: no more reports, no host.
    void Stop();
    /// A service point saw the ship arrive: refuel, repair or the job board.
    void ServiceReached(ServicesPointType type);
    /// Resumes when `popup` did not open (its template is missing), so sailing is not left paused
    /// behind nothing.
    void ResumeUnlessShown(PopupNames popup);
    /// A job was taken: its berth, a checkpoint, fresh job boards, cargo on deck.
    void JobTaken();
    /// The job was paid: the speed boost goes, a checkpoint, fresh job boards.
    void JobEnded();
    /// The experience points, for the checkpoint.
    void WriteExperience(GameStatusTracker& status) const;

private:
    LevelManager& level_;
    ScopedSubscription<ParkingResult, float> parking_;
    ScopedSubscription<ServicesPointType> service_;
    ScopedSubscription<> approach_;
};

} // namespace portolan
