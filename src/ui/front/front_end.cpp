/*
 * Hands registration to each screen class in turn, so that a template's path and builder stay
 * beside the screen they make. A further front-end popup needs its own call in this list to be
 * registered with the others.
 */
#include "ui/front/front_end.h"

#include "ui/front/about_popup.h"
#include "ui/front/coins_shop_popup.h"
#include "ui/front/daily_reward_popup.h"
#include "ui/front/game_services_popups.h"
#include "ui/front/new_game_popup.h"
#include "ui/front/statistics_popup.h"
#include "ui/front/subscribe_popup.h"
#include "ui/front/title_screen_interface.h"

namespace portolan {

void FrontEnd::RegisterTemplates() {
    TitleScreenInterface::RegisterTemplate();
    NewGamePopup::RegisterTemplate();
    StatisticsPopup::RegisterTemplate();
    AchievementsPopup::RegisterTemplate();
    LeaderboardsPopup::RegisterTemplate();
    CoinsShopPopup::RegisterTemplate();
    DailyRewardPopup::RegisterTemplate();
    AboutPopup::RegisterTemplate();
    SubscribePopup::RegisterTemplate();
}

} // namespace portolan
