// The customisation screens on the game's root object: paint, lettering and flags paid with
// credits, previewed on the model and reverted when not applied.
#include "harbor/boat_visual.h"
#include "harbor/customize/customize_flags_interface.h"
#include "harbor/customize/customize_interface.h"
#include "harbor/customize/customize_paint_interface.h"
#include "harbor/customize/customize_templates.h"
#include "harbor/customize/customize_text_interface.h"
#include "harbor/flag_textures.h"
#include "harbor/harbor_manager.h"
#include "harbor/harbor_stage.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/front/coins_shop_popup.h"
#include "ui/front/front_fixture.h"

using namespace portolan;
using namespace portolan::front_testing;

namespace {

// Compares red, green and blue and leaves alpha out. The margin forgives rounding to bytes: two
// steps of 1/255 make about 0.008 and still pass, three make about 0.012 and do not.
bool Same(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

// Runs the screens over a real harbor stage, so a pick or a typed letter can be checked on the
// model itself, in the tracker's memory and in the saved files.
class CustomizeTest : public FrontTest {
public:
    void SetUp() override {
        FrontTest::SetUp();
        RegisterCustomizeTemplates();
        // Both ships start with an empty look, which is why a saved look without body colours
        // later means that no paint was paid for.
        for (BoatName boat : {BoatName::Tanker_Ship_0, BoatName::Cruise_Ship_2})
            status->BuyBoat(MyBoat(boat, UpgradeVisual{}, GameStatusTracker::maxFuel, GameStatusTracker::maxLife));
        status->SetSelectedBoat(BoatName::Tanker_Ship_0);
        // The harbor stage with its ship on the berth, under the screens' canvases.
        SceneManager::RegisterScene("Harbor", [](Scene& scene) {
            BuildHarborStage(scene);
            GameScenes::BuildScreenCanvases();
        });
        ASSERT_NE(SceneManager::LoadSceneNow("Harbor"), nullptr);
        harbor = HarborManager::Instance();
        ASSERT_NE(harbor, nullptr);
        // The visual is part of the condition because no exchange is running before the first one
        // begins either.
        RunUntil([&] { return harbor->GetBoatVisual() && !harbor->ExchangeRunning(); });
        ASSERT_NE(harbor->GetBoatVisual(), nullptr);
    }
    void ShowShip(BoatName boat) {
        status->SetSelectedBoat(boat);
        harbor->InstantiateBoat(boat, true);
        RunUntil([&] { return !harbor->ExchangeRunning(); });
    }
    // Asked of the harbor at each use, since an exchange puts another model on the berth.
    // References taken through these helpers do not outlive ShowShip().
    BoatVisual& Model() { return *harbor->GetBoatVisual(); }
    // Slots count from 0 here and from 1 on the screen: Paint(1) is what the editor labels SLOT 2.
    Material& Paint(int slot) { return *Model().bodyColor->materials()[size_t(slot)]; }
    TextMesh& Hull() { return *Model().bodyTextComponents.at(0).texts.at(0).Get(); }
    /// Presses the picker's square at saturation s, value v (the hue stays).
    void Pick(ColorPicker& picker, float s, float v) {
        // The layout is brought up to date first, or the square's rectangle could be that of an
        // earlier frame. Saturation runs along x and value along y, so Pick(picker, 0.8f, 0.9f)
        // presses at 80% of the width and 90% of the height.
        ui.UpdateLayout();
        const UiRect r = picker.square()->screenRect();
        const Vector2 at{r.x + r.width * s, r.y + r.height * v};
        ui.PointerDown(-1, at);
        ui.PointerUp(-1, at);
    }
    /// The look as a fresh start reads it from the files.
    UpgradeVisual SavedLook(BoatName boat) {
        // A second tracker loads the data folder, so the result shows what was written and not
        // what the running tracker holds in memory. A ship missing from the files yields an empty
        // look. The reader is destroyed at once so that two trackers do not live on side by side.
        GameObject* other = GameObject::Create("Reader");
        auto* fresh = other->AddComponent<GameStatusTracker>();
        fresh->SetDataFolder(dir.str());
        EXPECT_TRUE(fresh->LoadGameStatus());
        UpgradeVisual look = fresh->GetMyBoatVisualUpgrade(boat).value_or(UpgradeVisual{});
        DestroyImmediate(other);
        return look;
    }
    HarborManager* harbor = nullptr;
};

TEST_F(CustomizeTest, PaintCostsThirtyCreditsAndAnUnappliedColourIsRevertedBySwitchingSlots) {
    const Color saved = Paint(0).color();
    // One credit short of the price of 30.
    status->SetTotalCredits(29);
    auto* paint = ShowInterface<CustomizePaintInterface>("CustomizePaintInterface");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->slotsNumber, 5);
    EXPECT_TRUE(paint->arrowLeft->activeSelf());
    EXPECT_FALSE(paint->ApplyEnabled()) << "nothing to apply before a pick";
    EXPECT_EQ(harbor->CurrentCameraPosition(), CameraPosition::Default) << "the paint editor keeps the framing";

    // A pick recolours the hull at once; switching slots puts the saved colour back.
    Pick(*paint->colorPicker, 1, 0.5f);
    EXPECT_TRUE(Same(Paint(0).color(), paint->colorPicker->color()));
    // Without this the revert check after the arrow would pass even if the pick had changed
    // nothing.
    EXPECT_FALSE(Same(Paint(0).color(), saved));
    Click("RightArrow");
    EXPECT_TRUE(Same(Paint(0).color(), saved));
    EXPECT_EQ(paint->slotText->text(), "SLOT 2");
    Click("LeftArrow");

    // 29 credits: the shop opens on its credits page and nothing is taken.
    Pick(*paint->colorPicker, 0.8f, 0.9f);
    const Color picked = Paint(0).color();
    ASSERT_TRUE(paint->ApplyEnabled());
    Click("ApplyTextColorButton");
    EXPECT_EQ(paint->shopOpened, CustomizeScreen::ShopPage::Credits);
    EXPECT_EQ(CoinsShopPopup::shopType, ShopType::Credits);
    EXPECT_EQ(status->TotalCredits(), 29);
    EXPECT_TRUE(SavedLook(BoatName::Tanker_Ship_0).bodyColor.empty());
    ASSERT_NE(WaitForPopup<CoinsShopPopup>("CoinsShopPopup"), nullptr);
    Click("CloseButton");
    ASSERT_TRUE(RunUntil([&] { return paint->buttonsAreEnabled && !Popup<CoinsShopPopup>("CoinsShopPopup"); }));
    EXPECT_TRUE(paint->ApplyEnabled()) << "the picked colour still waits";

    // 30 credits: applied, 0 left, and a fresh start reads the colour back.
    status->SetTotalCredits(30);
    // No new pick is made: the colour chosen before the shop opened is what gets paid for. Exactly
    // 30 credits are enough and leave 0.
    Click("ApplyTextColorButton");
    EXPECT_EQ(status->TotalCredits(), 0);
    EXPECT_EQ(paint->creditsValueText->text(), "0");
    EXPECT_FALSE(paint->ApplyEnabled());
    const UpgradeVisual look = SavedLook(BoatName::Tanker_Ship_0);
    // Paying for one slot writes the colours of all five, the four untouched ones included.
    ASSERT_EQ(look.bodyColor.size(), 5u);
    EXPECT_TRUE(Same(CustomizeScreen::ToPickerColor(look.bodyColor[0]), picked));
    Click("RightArrow");
    EXPECT_TRUE(Same(Paint(0).color(), picked)) << "an applied colour stays";
}

TEST_F(CustomizeTest, AShipWithOneBodyMaterialShowsNoSlotArrows) {
    // Shortened before the screen opens, because the number of slots is taken from the model's
    // material list.
    Model().bodyColor->materials().resize(1);
    auto* paint = ShowInterface<CustomizePaintInterface>("CustomizePaintInterface");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->slotsNumber, 1);
    EXPECT_FALSE(paint->arrowLeft->activeSelf());
    EXPECT_FALSE(paint->arrowRight->activeSelf());
}

TEST_F(CustomizeTest, LetteringIsCleanedShownAtOnceAndTextAndColourArePaidApart) {
    const std::string modelName = Hull().text;
    status->SetTotalCredits(100);
    auto* text = ShowInterface<CustomizeTextInterface>("CustomizeTextInterface");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(harbor->CurrentCameraPosition(), CameraPosition::Body);
    EXPECT_FALSE(text->TextButtonsShown());
    EXPECT_FALSE(text->arrowLeft->activeSelf()) << "one lettering position";
    InputField& field = *text->inputField;

    // Typing shows on the hull at once; an unchanged or empty text offers nothing to buy.
    field.SetText("SEA  DOG");
    // While typing, the hull shows the raw text, double space included; the cleaning waits for the
    // end of the edit.
    EXPECT_EQ(Hull().text, "SEA  DOG");
    // Spaces alone clean down to nothing, which counts as no change and brings the model's
    // lettering back.
    text->InputEndEdit("   ");
    EXPECT_FALSE(text->TextButtonsShown());
    EXPECT_EQ(Hull().text, modelName);
    // The outer spaces go, the first sixteen letters are "Aurora Borealis " and the space at the
    // cut goes too, leaving fifteen.
    text->InputEndEdit("  Aurora Borealis of Piraeus  ");
    ASSERT_TRUE(text->TextButtonsShown());
    EXPECT_EQ(field.text(), "Aurora Borealis");
    EXPECT_EQ(Hull().text, "Aurora Borealis");

    // Discard restores; then the text is applied for 50 and the colour, separately, for 20.
    Click("DiscardTextButton");
    EXPECT_EQ(Hull().text, modelName);
    EXPECT_FALSE(text->TextButtonsShown());
    text->InputEndEdit("Meridian");
    Click("ApplyTextButton");
    EXPECT_EQ(status->TotalCredits(), 50);
    EXPECT_FALSE(text->TextButtonsShown());
    text->InputEndEdit("Meridian");
    EXPECT_FALSE(text->TextButtonsShown()) << "the saved text again is no change";
    Pick(*text->colorPicker, 1, 1);
    const Color picked = Hull().color;
    ASSERT_TRUE(text->ColorApplyEnabled());
    Click("ApplyTextColorButton");
    EXPECT_EQ(status->TotalCredits(), 30);
    const UpgradeVisual look = SavedLook(BoatName::Tanker_Ship_0);
    ASSERT_EQ(look.textBody.size(), 1u);
    EXPECT_EQ(look.textBody[0].word, "Meridian");
    EXPECT_TRUE(Same(CustomizeScreen::ToPickerColor(look.textBody[0].colorWord), picked));

    // Leaving without applying restores the saved lettering.
    field.SetText("Ghost");
    EXPECT_EQ(Hull().text, "Ghost");
    Click("BackButton");
    EXPECT_EQ(Hull().text, "Meridian");
}

TEST_F(CustomizeTest, LetteringKeepsOnlyWhatTheHullFontDrawsUpToSixteenLetters) {
    auto font = Font::Load(Font::DefaultPath(), 32);
    ASSERT_TRUE(font->valid());
    // Sixteen counts letters, not bytes: the Ü takes two bytes in UTF-8 but one place, so thirteen
    // letters, a space and "No" fill the limit. Outer spaces are trimmed after undrawable
    // characters are dropped, which is why the space behind the ship sign goes as well.
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"  Santa Maria ", "Santa Maria"},
        {"Überseeschiff Nord", "Überseeschiff No"},                  // cut at sixteen letters
        {"Tab\there\nnow", "Tabherenow"},                            // control characters dropped
        {"\xF0\x9F\x9A\xA2 Ship \xE2\x9A\x93", "Ship \xE2\x9A\x93"}, // the face has the anchor, not the ship
        {"\xE5\x8C\x97\xE6\x96\x97 Star", "Star"},
        {"ABCDEFGHIJKLMNO P", "ABCDEFGHIJKLMNO"}, // no space left dangling at the cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomizeTextInterface::CleanLettering(c.typed, font.get(), true), c.expected) << c.typed;
    // The accented letter's two bytes vanish together. The closing space stays in this call, which
    // passes false where the table passes true.
    EXPECT_EQ(CustomizeTextInterface::CleanLettering("caf\xC3\xA9 ", nullptr, false), "caf ")
        << "without a font only plain ASCII is safe";
}

TEST_F(CustomizeTest, FlagsWrapAreOwnedPerShipAndAnOwnedOneFliesFreeSavedOnClose) {
    // A flag costs 70: buying Manchester takes the 100 down to 30, which would not pay for a
    // second one.
    status->SetTotalCredits(100);
    auto* flags = ShowInterface<CustomizeFlagsInterface>("CustomizeFlagsInterface");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(harbor->CurrentCameraPosition(), CameraPosition::Flag);
    EXPECT_FALSE(flags->BuyButtonsShown()) << "the ship's own flag";

    // Back from the first flag wraps to the last; the model and the picture follow.
    Click("LeftArrow");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Manchester);
    EXPECT_TRUE(flags->BuyButtonsShown());
    EXPECT_EQ(flags->flagImage->sprite.texture, FlagSprites::Get(FlagsEnum::Manchester));
    EXPECT_EQ(Model().flagRenderer.at(0)->material().mainTexture(), FlagTextures::Get(FlagsEnum::Manchester));
    Click("ApplyFlagButton");
    EXPECT_EQ(status->TotalCredits(), 30);
    EXPECT_FALSE(flags->BuyButtonsShown());
    Click("RightArrow");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Tolvek) << "from the last to the first";
    EXPECT_FALSE(flags->BuyButtonsShown()) << "the house flag is free";
    Click("RightArrow");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Austria);
    EXPECT_TRUE(flags->BuyButtonsShown());
    // Discard returns to the flag flown before the preview, which is Tolvek, although the files
    // still hold the bought Manchester.
    Click("DiscardFlagButton");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Tolvek);
    EXPECT_EQ(SavedLook(BoatName::Tanker_Ship_0).currentFlag, FlagsEnum::Manchester)
        << "only the bought flag is saved so far";

    // Stepping back onto the bought flag flies it at once, free, and saves only on leaving.
    Click("LeftArrow");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Manchester);
    EXPECT_FALSE(flags->BuyButtonsShown());
    EXPECT_EQ(status->TotalCredits(), 30);
    Click("RightArrow");
    // The tracker's memory already has the free change while the files lag behind it;
    // SavePending() marks that gap until the screen is left.
    EXPECT_EQ(status->GetMyBoatVisualUpgrade(BoatName::Tanker_Ship_0)->currentFlag, FlagsEnum::Tolvek);
    EXPECT_TRUE(flags->SavePending());
    EXPECT_EQ(SavedLook(BoatName::Tanker_Ship_0).currentFlag, FlagsEnum::Manchester) << "no save per step";
    Click("BackButton");
    EXPECT_FALSE(flags->SavePending());
    EXPECT_EQ(SavedLook(BoatName::Tanker_Ship_0).currentFlag, FlagsEnum::Tolvek);

    // Another ship owns none of it.
    ShowShip(BoatName::Cruise_Ship_2);
    // Opened anew after the exchange, so that the screen reads the other ship's flags; Manchester,
    // bought for the tanker, is for sale again.
    flags = ShowInterface<CustomizeFlagsInterface>("CustomizeFlagsInterface");
    ASSERT_NE(flags, nullptr);
    Click("LeftArrow");
    EXPECT_EQ(flags->flagCurrent, FlagsEnum::Manchester);
    EXPECT_TRUE(flags->BuyButtonsShown());
}

TEST_F(CustomizeTest, TheHubLeadsToEachEditorAndBack) {
    struct Case {
        const char* button;
        const char* screen;
    } cases[] = {{"CustomizeTextButton", "CustomizeTextInterface"},
                 {"CustomizePaintButton", "CustomizePaintInterface"},
                 {"CustomizeFlagsButton", "CustomizeFlagsInterface"}};
    for (const Case& c : cases) {
        auto* hub = ShowInterface<CustomizeInterface>("CustomizeInterface");
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->paintText->text(), "PAINT");
        Click(c.button);
        EXPECT_TRUE(RunUntil([&] {
            // There may be no current interface while the screens change, hence the null check.
            // The object's name is searched for the screen's name instead of compared with it, so
            // extra text around it does no harm.
            GameObject* current = loader->GetCurrentInterface();
            return current && current->name().find(c.screen) != std::string::npos;
        })) << c.button;
    }
}

} // namespace
