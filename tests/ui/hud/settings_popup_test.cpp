// The settings popup: opening it changes nothing, the arrows step and wrap, the language switches
// the texts at once, and every text fits its box in every language.
#include "hud_fixture.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/settings/settings_manager.h"
#include "ui/settings/settings_popup.h"

using namespace portolan;
using namespace portolan::hud_testing;

// Opens the real popup on top of the console fixture and works it through its named buttons. The
// tests compare two sides, the values held by the settings manager and the texts and pictures the
// popup shows for them.
class SettingsPopupTest : public HudTest {
public:
    void SetUp() override {
        HudTest::SetUp();
        // The template must be registered before Open asks the loader for the popup by name.
        SettingsPopup::RegisterTemplate();
        settings = root->SettingsManager();
        settings->LoadValues();
        Frames(30);
    }
    void TearDown() override {
        // The render scale is set through a static call and outlives the fixture, so it is put
        // back to 1 for the tests that follow.
        Renderer::SetRenderScale(1);
        HudTest::TearDown();
    }
    SettingsPopup* Open() {
        loader->Load(std::string(ToString(PopupNames::SettingsPopup)), nullptr);
        SettingsPopup* popup = nullptr;
        // The popup is looked up afresh on each poll, since it need not exist right after the load
        // call. Waiting for its buttons as well as for the object keeps a test from clicking
        // before the popup takes input.
        RunUntil([&] {
            GameObject* go = GameObject::Find("SettingsPopup");
            popup = go ? go->GetComponent<SettingsPopup>() : nullptr;
            return popup && popup->buttonsAreEnabled;
        });
        return popup;
    }
    SettingsManager* settings = nullptr;
};

TEST_F(SettingsPopupTest, OpeningShowsTheSettingsAndChangesNone) {
    settings->SetSelectedInput(InputOptions::Keyboard);
    settings->SetMetric(Metrics::Imperial);
    // The snapshot is taken after the two changes and before opening, so any value the popup
    // writes back while filling its rows shows up as a difference.
    const SettingsProperties before = settings->settings();
    status->saveGameRequested = false;
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(settings->settings(), before);
    EXPECT_EQ(popup->units.value->text(), "MPH");
    EXPECT_EQ(popup->titleText->text(), "SETTINGS");
    EXPECT_EQ(popup->graphics.value->text(), "MEDIUM");
    EXPECT_EQ(popup->steeringValueImage->text(), HudIcons::Glyph(HudIcons::Help)) << "the keyboard picture";
}

TEST_F(SettingsPopupTest, ArrowsStepAndWrap) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The unit is changed after the popup has opened, so the arrow has to step from the manager's
    // current value and not from one remembered at opening.
    settings->SetMetric(Metrics::Imperial);
    Click("RightArrowUnitsButton");
    EXPECT_EQ(settings->Metric(), Metrics::Knots) << "right from Imperial wraps to Knots";
    EXPECT_EQ(popup->units.value->text(), "KNOTS");
    Click("LeftArrowUnitsButton");
    EXPECT_EQ(settings->Metric(), Metrics::Imperial) << "left from Knots wraps to Imperial";

    settings->SetQualityLevel(QualityLevel::High);
    Click("RightArrowGraphicsButton");
    EXPECT_EQ(settings->GetQualityLevel(), QualityLevel::Low);
    Click("LeftArrowResolutionButton");
    EXPECT_EQ(settings->ResolutionLevel(), QualityLevel::Low);

    // Keyboard, Gamepad, Wheel, Arrows, round again; no Tilt without an accelerometer.
    settings->SetSelectedInput(InputOptions::Keyboard);
    // Four clicks make the full circle from Keyboard back to Keyboard, so the left click after the
    // loop starts at the first entry and wraps to Arrows, the last.
    const InputOptions right[] = {InputOptions::Gamepad, InputOptions::Wheel, InputOptions::Arrows,
                                  InputOptions::Keyboard};
    for (InputOptions expected : right) {
        Click("RightArrowSteeringButton");
        EXPECT_EQ(settings->SelectedInput(), expected);
        if (expected == InputOptions::Gamepad) {
            EXPECT_EQ(popup->steeringValueImage->text(), HudIcons::Glyph(HudIcons::Gamepad)) << "its own picture";
        }
    }
    Click("LeftArrowSteeringButton");
    EXPECT_EQ(settings->SelectedInput(), InputOptions::Arrows);
    // Tilt is not in the list, so it has no neighbour to step to; the right arrow then lands on
    // the first entry.
    settings->SetSelectedInput(InputOptions::Tilt);
    Click("RightArrowSteeringButton");
    EXPECT_EQ(settings->SelectedInput(), InputOptions::Keyboard) << "a scheme not offered steps into the list";
}

TEST_F(SettingsPopupTest, TheLanguageArrowsSwitchTheTextsAtOnceAndStoreTheLanguage) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Click("LeftArrowLanguageButton"); // EN wraps to PT
    EXPECT_EQ(settings->Language(), SuportedLanguages::PT);
    EXPECT_EQ(popup->titleText->text(), "DEFINIÇÕES");
    // From PT, three more steps to the left pass one language and DE and reach ES. One step right
    // then returns to DE, whose entry in the flag list has index 3.
    for (int i = 0; i < 3; ++i)
        Click("LeftArrowLanguageButton");
    EXPECT_EQ(settings->Language(), SuportedLanguages::ES);
    EXPECT_EQ(popup->languageTitle->text(), "IDIOMA");
    EXPECT_EQ(popup->graphics.value->text(), "MEDIO");
    Click("RightArrowLanguageButton");
    EXPECT_EQ(popup->titleText->text(), "EINSTELLUNGEN");
    EXPECT_EQ(popup->flagHolder->sprite.texture, popup->languageFlags[3].second.texture);
    // The language is held in two places, the settings manager and the text loader, and both must
    // have moved.
    EXPECT_EQ(TextLoaderManager::GetCurrentLanguage(), SuportedLanguages::DE);
}

TEST_F(SettingsPopupTest, EveryTextFitsItsBoxInEveryLanguage) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The count is written out, so a language added to the enum is not measured until this number
    // grows with it.
    for (int language = 0; language < 6; ++language) {
        settings->SetLanguage(SuportedLanguages(language));
        // The language is set on the manager and not with the arrows, so the popup is told to
        // refresh its texts here. The frame after it runs before anything is measured.
        popup->RefreshTexts();
        Frames(1);
        for (Text* text : popup->gameObject().GetComponentsInChildren<Text>()) {
            if (text->text().empty()) continue;
            const UiRect rect = RectTransform::Of(text->gameObject()).rect();
            text->EnsureLayout(rect, 1.0f);
            // Fewer visible lines than laid out lines means that the box cut some off. Width is
            // checked separately, with half a unit of slack.
            EXPECT_EQ(text->visibleLineCount(), text->lineCount())
                << ToString(SuportedLanguages(language)) << ": " << text->text() << " loses lines";
            EXPECT_LE(text->preferredWidth(), rect.width + 0.5f)
                << ToString(SuportedLanguages(language)) << ": " << text->text() << " is too wide";
        }
    }
}

TEST_F(SettingsPopupTest, AMissingFlagKeepsTheOneShown) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto shown = popup->flagHolder->sprite.texture;
    // With the list empty no language can find its flag, so the click must keep the old picture,
    // log the gap and still change the setting.
    popup->languageFlags.clear();
    LogCapture log;
    Click("RightArrowLanguageButton");
    EXPECT_TRUE(log.Contains("no flag"));
    EXPECT_EQ(popup->flagHolder->sprite.texture, shown);
    EXPECT_EQ(settings->Language(), SuportedLanguages::FR) << "the language still changes";
}
