/*
 * Offers credits for visiting three social pages and remembers which prizes were given. The table
 * kBlocks ties each button to its prize category, its page and its widgets; the template builder,
 * Refresh and the click handler all walk it, so the blocks behave alike. Start writes the texts
 * and then calls Refresh to show the current state. A click runs Follow, which pays if the
 * category is still open, opens the page and closes the popup. The record of given prizes lives in
 * the status tracker, not in the popup.
 */
#include "ui/front/subscribe_popup.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

namespace {

// One row per page: the object name a click is matched by, the category and page that Follow
// needs, and the popup fields that Refresh switches.
struct Block {
    const char* button;
    FreeCoinsCategory category;
    MakerPage page;
    // The holder in `with` shows while the prize can still be earned, the one in `without` after
    // it was given. They are pointers to members because the table exists before any popup does.
    Ref<GameObject> SubscribePopup::*with;
    Ref<GameObject> SubscribePopup::*without;
    Ref<Image> SubscribePopup::*state;
};
// The template builder pairs these rows by index with its own layout table, so the order of both
// must stay the same.
constexpr Block kBlocks[] = {
    {"SubscribeYoutubeButton", FreeCoinsCategory::SubscribeYoutube, MakerPage::Youtube,
     &SubscribePopup::subscribeYoutubeWithPrizeHolder, &SubscribePopup::subscribeYoutubeWithoutPrizeHolder,
     &SubscribePopup::youtubeSubscribeImage},
    {"FollowUsInstagramButton", FreeCoinsCategory::SubscribeInstagram, MakerPage::Instagram,
     &SubscribePopup::subscribeInstagramWithPrizeHolder, &SubscribePopup::subscribeInstagramWithoutPrizeHolder,
     &SubscribePopup::instagramSubscribeImage},
    {"LikeOnFacebookButton", FreeCoinsCategory::LikeFacebook, MakerPage::Facebook,
     &SubscribePopup::likeFacebookWithPrizeHolder, &SubscribePopup::likeFacebookWithoutPrizeHolder,
     &SubscribePopup::facebookSubscribeImage},
};

} // namespace

void SubscribePopup::Start() {
    GenericPopup::Start();
    auto text = [](TextIds id) { return TextLoaderManager::GetText(id); };
    // The prize is credits.
    FrontWidgets::SetText(titleText, text(TextIds::Free) + " " + text(TextIds::Credits));
    FrontWidgets::SetText(subscribeYoutubeWithPrizeText, text(TextIds::Subscribe));
    // Despite its name, this field is the video channel's caption for the state after the prize
    // was given.
    FrontWidgets::SetText(subscribeWithoutWithoutPrizeText, text(TextIds::Subscribe));
    FrontWidgets::SetText(subscribeTitle, TextLoaderManager::GetText("SubscribeOnYoutube"));
    FrontWidgets::SetText(subscribeInstagramWithPrizeText, text(TextIds::Follow));
    FrontWidgets::SetText(subscribeInstagramWithoutPrizeText, text(TextIds::Follow));
    FrontWidgets::SetText(followTitle, TextLoaderManager::GetText("FollowUsOnInstagram"));
    FrontWidgets::SetText(likeFacebookWithPrizeText, TextLoaderManager::GetText("Like"));
    FrontWidgets::SetText(likeFacebookWithoutPrizeText, TextLoaderManager::GetText("Like"));
    FrontWidgets::SetText(likeFacebookTitle, TextLoaderManager::GetText("LikeUsOnFacebook"));
    // The amount is written once, here, while Follow pays from the `prize` field at the time of
    // the click. Code that changes the field later must also rewrite these texts, or the label and
    // the payment differ.
    for (const Ref<Text>* prizeText : {&youTubePrizeText, &instagramPrizeText, &facebookPrizeText})
        FrontWidgets::SetText(*prizeText, "+" + std::to_string(prize));
    FrontWidgets::SetText(noPagesText, TextLoaderManager::GetText("NoPagesYet"));
    Refresh();
}

// Works out all it shows from the tracker and the page links and keeps no state of its own, so it
// can be called again after either changes.
void SubscribePopup::Refresh() {
    GameStatusTracker* status = GameStatus();
    bool anyPage = false;
    for (const Block& b : kBlocks) {
        // With no tracker the prize counts as not given.
        const bool given = status && status->FreeCoinsWasGived(b.category);
        const bool hasPage = MakerLinks::Has(b.page);
        anyPage = anyPage || hasPage;
        // The block has no stored reference and is looked up by object name under the popup, so
        // the template must create it under the name in kBlocks. Hiding it hides its title, icon
        // and plate too.
        if (Transform* block = transform().Find(b.button)) block->gameObject().SetActive(hasPage);
        // The two holders get opposite states, so just one of them shows on the plate.
        if (GameObject* with = (this->*b.with).Get()) with->SetActive(!given);
        if (GameObject* without = (this->*b.without).Get()) without->SetActive(given);
        if (Image* state = (this->*b.state).Get()) state->sprite = given ? subscribedSprite : unsubscribedSprite;
    }
    // The notice appears only when no row had a page, which is when the blocks are hidden and the
    // popup would otherwise be blank.
    if (noPagesText) noPagesText->gameObject().SetActive(!anyPage);
}

void SubscribePopup::Follow(FreeCoinsCategory category, MakerPage page) {
    GameStatusTracker* status = GameStatus();
    // A category already on record skips the payment and the save; the page still opens below.
    if (status && !status->FreeCoinsWasGived(category)) {
        // The credits and the mark both go in before the one save: with a prize of 10, a total of
        // 250 becomes 260 and the category is recorded with it. A save between the two steps could
        // store the payment without the mark, and the prize could be taken again.
        status->SetTotalCredits(status->TotalCredits() + prize);
        status->AddFreeCoinsCategory(category);
        status->SaveGameStatus(false);
    }
    MakerLinks::Open(page);
    // The popup closes here, so the changed state needs no Refresh.
    ClosePopup(true);
}

void SubscribePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
        return;
    }
    // The names in the table differ, so at most one row matches and Follow runs once at most; an
    // unknown name does nothing.
    for (const Block& b : kBlocks)
        if (name == b.button) Follow(b.category, b.page);
}

void SubscribePopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::SubscribePopup)),
        [](GameObject& root) {
            const Vector2 size{1600, 820};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* popup = root.AddComponent<SubscribePopup>();
            popup->titleText = FrontWidgets::PopupTitle(root, size.x);
            FrontWidgets::CloseButton(root);
            // Refresh chooses between these two sprites, so they must be set before Start calls
            // it.
            popup->subscribedSprite = HudIcons::ButtonActive();
            popup->unsubscribedSprite = HudIcons::ButtonGold();
            popup->noPagesText = FrontWidgets::FitLabel(root, "NoPagesText", {0.5f, 0.5f}, {0, 0}, {1200, 80}, 44);

            struct Layout {
                float x;
                uint32_t icon;
                Ref<Text> SubscribePopup::*title;
                Ref<Text> SubscribePopup::*withText;
                Ref<Text> SubscribePopup::*withoutText;
                Ref<Text> SubscribePopup::*prizeText;
            };
            const Layout layouts[] = {
                {-500, FrontWidgets::kYoutube, &SubscribePopup::subscribeTitle,
                 &SubscribePopup::subscribeYoutubeWithPrizeText, &SubscribePopup::subscribeWithoutWithoutPrizeText,
                 &SubscribePopup::youTubePrizeText},
                {0, FrontWidgets::kInstagram, &SubscribePopup::followTitle,
                 &SubscribePopup::subscribeInstagramWithPrizeText, &SubscribePopup::subscribeInstagramWithoutPrizeText,
                 &SubscribePopup::instagramPrizeText},
                {500, FrontWidgets::kFacebook, &SubscribePopup::likeFacebookTitle,
                 &SubscribePopup::likeFacebookWithPrizeText, &SubscribePopup::likeFacebookWithoutPrizeText,
                 &SubscribePopup::facebookPrizeText},
            };
            // Both tables have three rows, and the count must follow them if a page is added.
            for (size_t i = 0; i < 3; ++i) {
                // Row i of each table describes the same page. Reordering one alone would put one
                // page's icon and texts on a button that opens another.
                const Block& b = kBlocks[i];
                const Layout& l = layouts[i];
                // The whole block is its button, so that a block without a page hides whole.
                GameObject* block = CreateUiObject(b.button, root);
                // Blocks 440 wide stand 500 apart, which leaves 60 between neighbours.
                RectTransform::Of(*block).SetFixed({0.5f, 0.5f}, {l.x, -40}, {440, 560});
                auto* face = block->AddComponent<Image>();
                face->sprite = HudIcons::PanelSprite();
                // Slicing keeps the sprite's border from being stretched to the size of the block.
                face->type = Image::Type::Sliced;
                auto* button = block->AddComponent<MyButton>();
                button->SetTargetGraphic(face);
                Text* title =
                    FrontWidgets::FitLabel(*block, "Title", {0.5f, 1}, {0, -60}, {400, 90}, 36, HudIcons::Ink());
                popup->*l.title = title;
                FrontWidgets::IconText(*block, "Icon", {0.5f, 0.5f}, {0, 40}, 130, l.icon, HudIcons::Ink());

                // The action: a gold plate with the prize, or a green one once it was given.
                GameObject* plate = CreateUiObject("StateImage", *block);
                RectTransform::Of(*plate).SetFixed({0.5f, 0}, {0, 90}, {360, 110});
                auto* plateImage = plate->AddComponent<Image>();
                plateImage->type = Image::Type::Sliced;
                // The plate gets no sprite here, because Refresh picks it from the state of the
                // prize.
                popup->*b.state = plateImage;
                GameObject* with = CreateUiObject("WithPrizeHolder", *plate);
                // Both holders stretch over the same plate, so their contents would overlap if
                // both were active.
                RectTransform::Of(*with).SetStretch();
                popup->*l.withText =
                    FrontWidgets::FitLabel(*with, "Text", {0.5f, 0.5f}, {-60, 0}, {220, 80}, 40, FrontWidgets::Ink());
                FrontWidgets::IconText(*with, "CreditSymbol", {0.5f, 0.5f}, {75, 0}, 36, FrontWidgets::kCredit,
                                       FrontWidgets::Ink());
                // The amount is left to Start, which writes it from the `prize` field with a plus
                // sign.
                popup->*l.prizeText =
                    FrontWidgets::FitLabel(*with, "Prize", {0.5f, 0.5f}, {135, 0}, {90, 70}, 40, FrontWidgets::Ink());
                GameObject* without = CreateUiObject("WithoutPrizeHolder", *plate);
                RectTransform::Of(*without).SetStretch();
                popup->*l.withoutText =
                    FrontWidgets::FitLabel(*without, "Text", {0.5f, 0.5f}, {-30, 0}, {260, 80}, 40, HudIcons::Ink());
                FrontWidgets::IconText(*without, "Check", {0.5f, 0.5f}, {130, 0}, 40, FrontWidgets::kCheck,
                                       HudIcons::Ink());
                popup->*b.with = with;
                popup->*b.without = without;
            }
        });
}

} // namespace portolan
