#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "world/mission_info.h"

namespace portolan {

class Text;

/// Card artwork for one kind of cargo.
struct MissionSprite {
    BoatCategory boatCategory = BoatCategory::Tanker;
    Sprite missionBg;
    Sprite cargoSprite;
};

/// One job card of the job list: fills its labels and artwork from a MissionInfo.
class MissionProperties : public Component {
public:
    void Initialize(const MissionInfo& info);
    const MissionInfo& GetMissionInfo() const { return missionInfo; }

    // Set on the card template.
    Ref<Text> destinationText, distanceText, prizeText, cargoText, selectText;
    std::vector<MissionSprite> missionSprite;
    Ref<Image> missionBgImage, cargoImage, distanceImage;
    Sprite portSprite, rigOilSprite;

    MissionInfo missionInfo;

    /// The player's distance unit; set by the screens (Metric when nothing is set).
    Metrics metric = Metrics::Metric;
    /// A stand-in for the text table (tests); unset, the card takes the table's text.
    static inline std::function<std::string(const std::string&)> textLookup;

    /// "N0": thousands separated by commas, no decimals.
    static std::string FormatThousands(long long value);
};

} // namespace portolan
