/*
 * Looks up the maker's web addresses in the preferences and opens them. Has and Open both go
 * through Url, so a page whose button is hidden cannot be opened either.
 */
#include "ui/front/maker_links.h"

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/services/browser.h"

namespace portolan {

const char* MakerLinks::Key(MakerPage page) {
    switch (page) {
    case MakerPage::Site:
        return "MakerSiteUrl";
    case MakerPage::Facebook:
        return "MakerFacebookUrl";
    case MakerPage::Instagram:
        return "MakerInstagramUrl";
    case MakerPage::Youtube:
        return "MakerYoutubeUrl";
    case MakerPage::PrivacyPolicy:
        return "PrivacyPolicyUrl";
    }
    // Reached only by a value outside the enumeration, which is treated as the site.
    return "MakerSiteUrl";
}

// Reads the preference afresh on each call, so an unusable address is logged each time it is asked
// for.
std::string MakerLinks::Url(MakerPage page) {
    std::string url = Prefs::GetString(Key(page));
    if (url.empty() || Browser::IsOpenable(url)) return url;
    Log::Warning(std::string("Links: the setting ") + Key(page) + " \"" + url +
                 "\" is not a web address; its button is hidden.");
    return {};
}

bool MakerLinks::Open(MakerPage page) {
    const std::string url = Url(page);
    if (url.empty()) {
        Log::Info(std::string("Links: no address set for ") + Key(page) + "; nothing opened.");
        return false;
    }
    return Browser::Open(url);
}

std::string MakerLinks::MakerName() {
    std::string name = Prefs::GetString("MakerName");
    return name.empty() ? "Portolan" : name;
}

} // namespace portolan
