#pragma once
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "ui/front/maker_links.h"
#include "ui/generic_popup.h"

namespace portolan {

class GameObject;
class Text;

/// Credits for following the maker's pages: a video channel, a photo-sharing page and a social
/// network page. Each gives its prize once for the life of the player record and opens its page
/// every time; a page without an address has no block.
class SubscribePopup : public GenericPopup {
public:
    Ref<GameObject> subscribeYoutubeWithPrizeHolder, subscribeYoutubeWithoutPrizeHolder;
    Ref<GameObject> subscribeInstagramWithPrizeHolder, subscribeInstagramWithoutPrizeHolder;
    Ref<GameObject> likeFacebookWithPrizeHolder, likeFacebookWithoutPrizeHolder;
    Ref<Text> titleText;
    Ref<Text> subscribeYoutubeWithPrizeText, subscribeWithoutWithoutPrizeText, youTubePrizeText, subscribeTitle;
    Ref<Text> subscribeInstagramWithPrizeText, subscribeInstagramWithoutPrizeText, instagramPrizeText, followTitle;
    Ref<Text> likeFacebookWithPrizeText, likeFacebookWithoutPrizeText, facebookPrizeText, likeFacebookTitle;
    Ref<Image> youtubeSubscribeImage, instagramSubscribeImage, facebookSubscribeImage;
    Sprite subscribedSprite;
    Sprite unsubscribedSprite;
    /// Shown when no page has an address.
    Ref<Text> noPagesText;
    int prize = 10;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// Shows each block with or without its prize.
    void Refresh();
    /// The prize once per category, then the page; closes the popup.
    void Follow(FreeCoinsCategory category, MakerPage page);

    static void RegisterTemplate();
};

} // namespace portolan
