/*
 * Gathers a ship's paint, lettering and flags into one value that MyBoat can carry, compare and
 * save whole.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "common/state_enums.h"
#include "state/custom_color.h"
#include "state/text_body_properties.h"

namespace portolan {

/// A ship's saved look: paint per body material, lettering, flag flown and flags bought.
struct UpgradeVisual {
    std::vector<CustomColor> bodyColor;
    std::vector<TextBodyProperties> textBody;
    FlagsEnum currentFlag = FlagsEnum::Tolvek;
    std::vector<FlagsEnum> ownedFlags;

    bool OwnedFlag(FlagsEnum flag) const {
        // A linear search, which also means that an empty list owns no flag, not even the one in
        // currentFlag.
        return std::find(ownedFlags.begin(), ownedFlags.end(), flag) != ownedFlags.end();
    }
    // Adds without looking for a duplicate, so ask OwnedFlag first where one entry per flag
    // matters.
    void AddFlag(FlagsEnum flag) { ownedFlags.push_back(flag); }

    bool operator==(const UpgradeVisual&) const = default;

    template <class V> void Visit(V& v) {
        v("bodyColor", bodyColor);
        v("textBody", textBody);
        v("currentFlag", currentFlag);
        v("ownedFlags", ownedFlags);
    }
};

} // namespace portolan
