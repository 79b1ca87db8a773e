#pragma once
#include <string>

#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// Who made the game and where to find them: the maker's site, social pages, video channel and
/// privacy policy, each opened in the browser. A page without an address has no button.
class AboutPopup : public GenericPopup {
public:
    Ref<Text> titleText;
    Ref<Text> privacyPolicyText;
    Ref<Text> youtubeText;
    Ref<Text> makerText;
    Ref<Text> versionText;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    /// The maker's name in capitals, its first three letters red and the rest light grey.
    static std::string MakerLabel(const std::string& maker);
    /// "YOU" in white and "TUBE" in red.
    static std::string YoutubeLabel();
    static void RegisterTemplate();
};

} // namespace portolan
