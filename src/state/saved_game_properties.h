#pragma once
#include <optional>
#include <vector>

#include "common/state_enums.h"
#include "platform/services/save_record_io.h"
#include "state/settings_properties.h"

namespace portolan {

/// Settings and one-time flags of the installation; the "Game" save file.
struct SavedGameProperties {
    bool rateSeen = false;
    /// Empty until the settings manager creates the defaults at the first start (saved as null).
    std::optional<SettingsProperties> settings;
    int numberOfGameEnteries = 0;
    bool playerRate = false;
    bool shareOnFacebook = false;
    std::vector<FreeCoinsCategory> freeCoinsGived;

    bool operator==(const SavedGameProperties&) const = default;

    template <class V> void Visit(V& v) {
        v("rateSeen", rateSeen);
        v("settings", settings);
        v("numberOfGameEnteries", numberOfGameEnteries, save_io::Range{0, 1e9});
        v("playerRate", playerRate);
        v("shareOnFacebook", shareOnFacebook);
        v("freeCoinsGived", freeCoinsGived);
    }
};

} // namespace portolan
