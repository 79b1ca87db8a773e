#pragma once
#include <string>

namespace portolan {

/// The maker's pages on the web.
enum class MakerPage { Site, Facebook, Instagram, Youtube, PrivacyPolicy };

/// Where the maker's pages are: preferences of the installation ("MakerSiteUrl", ...), so that a
/// build names its own pages. A page without an address has no button.
class MakerLinks {
public:
    /// The preference that holds the page's address.
    static const char* Key(MakerPage page);
    /// The page's address; "" when none is set or the one set is not a web address (logged).
    static std::string Url(MakerPage page);
    static bool Has(MakerPage page) { return !Url(page).empty(); }
    /// Opens the page in the browser; false when it has no address or nothing could be started.
    static bool Open(MakerPage page);
    /// The maker's name ("MakerName", "Portolan" unless set).
    static std::string MakerName();
};

} // namespace portolan
