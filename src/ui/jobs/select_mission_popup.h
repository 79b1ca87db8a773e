#pragma once
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "state/mission_info.h"
#include "ui/generic_popup.h"
#include "world/reference_point.h"

namespace portolan {

class GameObject;
class RectTransform;
class Text;

/// The job board of a port: builds the port's offers once and lets the player take one.
class SelectMissionPopup : public GenericPopup {
public:
    int maxNumberOfMission = 5;
    std::vector<ReferencePoint> portsList;
    std::string currentPort;
    bool isOilRig = false;
    int percentToChangeMission = 20;
    Ref<RectTransform> missionHolder;
    Ref<Text> jobsText;
    Ref<GameObject> closeButton;

    /// Card size and gaps of the row, canvas units.
    static constexpr float kCardWidth = 300;
    static constexpr float kCardHeight = 400;
    static constexpr float kCardSpacing = 24;
    static constexpr float kRowPadding = 30;
    /// Width of the popup the row may fill.
    static constexpr float kRowRoom = 1720;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The first job list has no way out but taking a job: the back key does nothing there.
    void BackButtonPresssed() override;
    /// Takes the offer at `index` of the list: the job starts, or the ship change is asked for.
    void TakeJob(size_t index);
    /// The cards on show, in list order.
    const std::vector<Ref<GameObject>>& Cards() const { return cards_; }

    static void RegisterTemplate();

private:
    void GenerateOffers();
    void ShowOffers();

    std::vector<Ref<GameObject>> cards_;
    std::mt19937 rng_{std::random_device{}()};
};

} // namespace portolan
