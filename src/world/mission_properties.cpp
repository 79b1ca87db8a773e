/*
 * Fills one job card from a job record: labels first, then the artwork for the cargo category,
 * then the select button and the port or oil rig icon. Each label and image is optional, and one
 * that is not set is skipped.
 */
#include "world/mission_properties.h"

#include <cctype>
#include <cmath>

#include "common/general_functions.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace portolan {

std::string MissionProperties::FormatThousands(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three. For
        // 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567; i > 0 prevents a
        // leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void MissionProperties::Initialize(const MissionInfo& info) {
    missionInfo = info;
    if (destinationText)
        destinationText->SetText(GeneralFunctions::AddSpaceInString(std::string(ToString(info.portName))));
    if (distanceText)
        distanceText->SetText(FormatThousands(GeneralFunctions::GetDistance(info.distance, metric)) +
                              GeneralFunctions::GetDistanceUnit(metric));
    if (prizeText) prizeText->SetText(FormatThousands(info.prize));
    if (cargoText) cargoText->SetText(FormatThousands(info.cargo));
    // The first entry of the category wins; with no match the images keep their present sprites.
    for (const MissionSprite& art : missionSprite)
        if (art.boatCategory == info.category) {
            if (missionBgImage) missionBgImage->sprite = art.missionBg;
            if (cargoImage) cargoImage->sprite = art.cargoSprite;
            break;
        }
    if (selectText) {
        if (textLookup) {
            std::string select = textLookup("Select");
            for (char& c : select)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            selectText->SetText(select);
        } else {
            selectText->SetText(TextLoaderManager::GetText(TextIds::Select));
        }
    }
    gameObject().SetName("PortButton");
    if (distanceImage) distanceImage->sprite = info.isOilRig ? rigOilSprite : portSprite;
}

} // namespace portolan
