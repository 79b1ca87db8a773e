// The maker's pages: addresses from the settings, buttons hidden without one, opened through
// xdg-open with the address as its only argument; the follow rewards are given once per page.
#include "front_fixture.h"
#include "platform/core/prefs.h"
#include "platform/services/browser.h"
#include "platform/ui/text.h"
#include "ui/front/about_popup.h"
#include "ui/front/subscribe_popup.h"

using namespace portolan;
using namespace portolan::front_testing;

// Puts a recording launcher in place of the real one, so that no browser starts and each launch
// can be compared argument by argument.
class LinksTest : public FrontTest {
public:
    void SetUp() override {
        FrontTest::SetUp();
        // The page addresses come from the preferences, so one left there would show a button that
        // a test expects to be hidden.
        Prefs::DeleteAll();
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            // Reports a successful start, which lets Browser::Open return true for an accepted
            // address.
            return true;
        });
    }
    void TearDown() override {
        // The launcher holds a pointer to this fixture, so it is removed before the fixture goes.
        Browser::SetLauncher(nullptr);
        Prefs::DeleteAll();
        FrontTest::TearDown();
    }
    // One entry per launch, holding the program name first and then its arguments.
    std::vector<std::vector<std::string>> started;
};

TEST_F(LinksTest, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    // The refused addresses include a missing host, a missing or different scheme, a leading dash,
    // a space and a line break. The first accepted one shows that a query with ? and & passes
    // unchanged.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page?a=1&b=2", true},
        {"http://example.org", true},
        {"https://", false},
        {"", false},
        {"example.org", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/;rm -rf ~", false},
        {"https://example.org/\n", false},
    };
    for (auto [url, openable] : cases) {
        SCOPED_TRACE(url);
        // Empties the record so that the size checks below count this address only.
        started.clear();
        EXPECT_EQ(Browser::Open(url), openable);
        if (openable) {
            ASSERT_EQ(started.size(), 1u);
            // The whole argument list is compared, so an address split in two or an extra option
            // would fail.
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", url}));
        } else {
            EXPECT_TRUE(started.empty());
        }
    }
}

TEST_F(LinksTest, AboutHidesPagesWithoutAnAddressAndOpensTheOthers) {
    Prefs::SetString("MakerYoutubeUrl", "https://example.org/channel");
    // Not empty but no web address either, so hiding the button must depend on more than whether
    // the setting exists.
    Prefs::SetString("MakerFacebookUrl", "not an address");
    AboutPopup* about = OpenPopup<AboutPopup>("AboutPopup");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(IsShown("YoutubeButton"));
    EXPECT_FALSE(IsShown("FacebookButton")) << "a broken address hides its button too";
    EXPECT_FALSE(IsShown("InstagramButton"));
    EXPECT_FALSE(IsShown("PrivacyPolicyButton"));
    EXPECT_EQ(about->youtubeText->text(), "<color=#FFFFFF>YOU</color><color=#E72E19>TUBE</color>");
    EXPECT_EQ(about->privacyPolicyText->text(), "PRIVACY POLICY");
    Click("YoutubeButton");
    ASSERT_EQ(started.size(), 1u);
    // Index 0 is the program, index 1 the address.
    EXPECT_EQ(started[0][1], "https://example.org/channel");
}

TEST_F(LinksTest, TheMakersNameIsRedForThreeLettersThenGrey) {
    // The name is put in capitals and cut after the third letter: "harbour works" gives HAR and
    // BOUR WORKS.
    EXPECT_EQ(AboutPopup::MakerLabel("harbour works"), "<color=#E72E19>HAR</color><color=#D2DBE3>BOUR WORKS</color>");
    // É takes two bytes in UTF-8, so a cut after three bytes would push the last letter into the
    // grey part. With nothing left over, the grey part is still written, but empty.
    EXPECT_EQ(AboutPopup::MakerLabel("Éte"), "<color=#E72E19>ÉTE</color><color=#D2DBE3></color>")
        << "letters, not bytes";
}

TEST_F(LinksTest, EachFollowPaysTenCreditsOnceButOpensItsPageEveryTime) {
    Prefs::SetString("MakerInstagramUrl", "https://example.org/photos");
    const int credits = status->TotalCredits();
    // The first round earns the reward and the second finds it already given; the same checks run
    // in both, with press choosing the expected state.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        SubscribePopup* popup = OpenPopup<SubscribePopup>("SubscribePopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(IsShown("SubscribeYoutubeButton")) << "no address, no block";
        EXPECT_FALSE(IsShown("NoPagesText"));
        EXPECT_EQ(popup->subscribeInstagramWithPrizeHolder->activeSelf(), press == 0);
        EXPECT_EQ(popup->subscribeInstagramWithoutPrizeHolder->activeSelf(), press == 1);
        EXPECT_EQ(popup->instagramSubscribeImage->sprite.texture,
                  (press == 0 ? popup->unsubscribedSprite : popup->subscribedSprite).texture);
        Click("FollowUsInstagramButton");
        // The popup closes after the follow; waiting for that keeps the second round from finding
        // the old one.
        EXPECT_TRUE(RunUntil([&] { return Popup<SubscribePopup>("SubscribePopup") == nullptr; }));
        // The same sum is expected in both rounds: ten credits after the first press and no more
        // after the second.
        EXPECT_EQ(status->TotalCredits(), credits + 10);
        EXPECT_TRUE(status->FreeCoinsWasGived(FreeCoinsCategory::SubscribeInstagram));
        EXPECT_FALSE(status->FreeCoinsWasGived(FreeCoinsCategory::SubscribeYoutube));
        // The launches add up over the rounds, 1 and then 2, because the page opens even when
        // nothing is paid.
        EXPECT_EQ(started.size(), size_t(press + 1));
    }
}

TEST_F(LinksTest, WithoutAnyPageTheFollowPopupSaysSo) {
    SubscribePopup* popup = OpenPopup<SubscribePopup>("SubscribePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsShown("NoPagesText"));
    // The message must stand alone, so each of the three page blocks is checked to be absent.
    for (const char* block : {"SubscribeYoutubeButton", "FollowUsInstagramButton", "LikeOnFacebookButton"})
        EXPECT_FALSE(IsShown(block)) << block;
}
