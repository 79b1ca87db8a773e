#pragma once
#include <cstdint>
#include <vector>

#include "common/boat_types.h"
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// The picture of a ship category.
struct CategorySprite {
    BoatCategory category = BoatCategory::Tanker;
    uint32_t icon = 0;
};

/// Asked when the chosen job needs a ship of another category: yes goes to the shipyard on that
/// category (the job waits), no goes back to the job list.
class ChangeBoatPopup : public GenericPopup {
public:
    Ref<Text> changeBoatText, infoText, secondInfoText, yesText, noText;
    /// Shows the needed category's picture.
    Ref<Text> categoryImage;
    std::vector<CategorySprite> categorySprite;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    static void RegisterTemplate();
};

} // namespace portolan
