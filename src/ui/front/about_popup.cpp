/*
 * Fills in and runs the popup that names the maker and links to its pages. RegisterTemplate builds
 * the widgets with empty labels and stores the labels in the popup's fields; Start then writes the
 * texts and adjusts the page buttons to what MakerLinks has. A click is matched by object name
 * against the same table that Start walks, and MakerLinks opens the page.
 */
#include "ui/front/about_popup.h"

#include "common/general_functions.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/text_case.h"
#include "platform/core/utf8.h"
#include "platform/ui/text.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/front/maker_links.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

namespace {

constexpr Color kAboutRed = Color::FromBytes(231, 46, 25);
constexpr Color kAboutGrey = Color::FromBytes(210, 219, 227);

struct PageButton {
    const char* name;
    MakerPage page;
};
// Ties a button's object name to its page. The names must match those in RegisterTemplate: a wrong
// one is skipped in Start without an error, and its button does nothing when clicked.
constexpr PageButton kPageButtons[] = {
    {"TolvekButton", MakerPage::Site},
    {"FacebookButton", MakerPage::Facebook},
    {"InstagramButton", MakerPage::Instagram},
    {"YoutubeButton", MakerPage::Youtube},
    {"PrivacyPolicyButton", MakerPage::PrivacyPolicy},
};

} // namespace

// Capitals come first, because a capital can take a different number of bytes and the split is a
// byte offset into the converted text. "abcde" gives "ABC" in red and "DE" in grey.
std::string AboutPopup::MakerLabel(const std::string& maker) {
    const std::string upper = UpperCase(maker);
    // Three characters, not three bytes.
    size_t split = 0;
    // Each step passes one whole character: for "ÉAB" the split ends at 4, as É takes two bytes in
    // UTF-8. A name shorter than three characters stops at its end and leaves the grey part empty.
    for (int i = 0; i < 3 && split < upper.size(); ++i)
        Utf8::Next(upper, split);
    return GeneralFunctions::ColoredText(upper.substr(0, split), kAboutRed) +
           GeneralFunctions::ColoredText(upper.substr(split), kAboutGrey);
}

std::string AboutPopup::YoutubeLabel() {
    return GeneralFunctions::ColoredText("YOU", Color::White()) + GeneralFunctions::ColoredText("TUBE", kAboutRed);
}

void AboutPopup::Start() {
    GenericPopup::Start();
    if (titleText) titleText->SetText(TextLoaderManager::GetText(TextIds::About));
    if (privacyPolicyText) privacyPolicyText->SetText(TextLoaderManager::GetText(TextIds::PrivacyPolicy));
    if (youtubeText) youtubeText->SetText(YoutubeLabel());
    if (makerText) makerText->SetText(MakerLabel(MakerLinks::MakerName()));
    if (versionText) versionText->SetText(std::string("PORTOLAN ") + Application::Version());
    for (const PageButton& b : kPageButtons)
        if (Transform* t = transform().Find(b.name)) {
            // The maker's name stays as a label even without a site to open.
            if (b.page == MakerPage::Site)
                if (auto* button = t->gameObject().GetComponent<MyButton>())
                    button->SetInteractable(MakerLinks::Has(b.page));
            // SetActive gets the answer both ways, so a page that can be opened is also switched
            // on here.
            if (b.page != MakerPage::Site) t->gameObject().SetActive(MakerLinks::Has(b.page));
        }
}

void AboutPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
        return;
    }
    // The names in the table differ, so one click opens at most one page.
    for (const PageButton& b : kPageButtons)
        if (name == b.name) MakerLinks::Open(b.page);
}

void AboutPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::AboutPopup)),
        [](GameObject& root) {
            const Vector2 size{1200, 800};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* popup = root.AddComponent<AboutPopup>();
            popup->titleText = FrontWidgets::PopupTitle(root, size.x);
            FrontWidgets::CloseButton(root);
            popup->versionText = FrontWidgets::FitLabel(root, "VersionText", {0.5f, 1}, {0, -170}, {800, 50}, 32);

            // The maker's name on a dark plate: the site's button.
            MyButton* site = ScreenTemplates::AddButton(root, "TolvekButton", {0.5f, 0.5f}, {0, 70}, {760, 150}, "",
                                                        Color(0.1f, 0.12f, 0.16f, 1));
            // The button's own label carries the maker's name, so no second text lies over it. It
            // stays empty until Start.
            Text* maker = FrontWidgets::LabelOf(*site);
            maker->fontSize = 84;
            popup->makerText = maker;

            // The pages, in a row of round buttons; the row closes up over hidden ones.
            const float y = -150;
            struct Round {
                const char* name;
                float x;
                uint32_t icon;
            };
            const Round rounds[] = {{"FacebookButton", -200, FrontWidgets::kFacebook},
                                    {"InstagramButton", 0, FrontWidgets::kInstagram}};
            for (const Round& r : rounds)
                FrontWidgets::RoundButton(root, r.name, {0.5f, 0.5f}, {r.x, y}, r.icon);
            // At x 240 and 220 wide it spans 130 to 350, so widening it moves its left edge
            // towards the round button centred at 0.
            MyButton* youtube = FrontWidgets::PopupButton(root, "YoutubeButton", {0.5f, 0.5f}, {240, y}, {220, 120}, "",
                                                          Color(0.1f, 0.12f, 0.16f, 1));
            popup->youtubeText = FrontWidgets::LabelOf(*youtube);
            MyButton* privacy = FrontWidgets::PopupButton(root, "PrivacyPolicyButton", {0.5f, 0}, {0, 90}, {520, 100},
                                                          "", FrontWidgets::ButtonFace());
            popup->privacyPolicyText = FrontWidgets::LabelOf(*privacy);
        });
}

} // namespace portolan
