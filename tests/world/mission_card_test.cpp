/*
 * Checks two things the player reads: port names on the map and the card of an offered job. The
 * map test sets a system language, builds a label with the translating component on it, and
 * compares the text that results. The card test wires a MissionProperties to bare labels and
 * images, hands it a job and reads the widgets back.
 */
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "ports_fixture.h"
#include "world/mission_properties.h"
#include "world/my_map_name.h"

namespace portolan::testing {
namespace {

using MissionCardTest = PortsTest;

Text* Label(GameObject& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    return go->AddComponent<Text>();
}

TEST_F(MissionCardTest, MapLabelsTakeChineseNamesOnlyForExactKeysOnAChineseDevice) {
    struct Case {
        const char* language;
        const char* text;
        const char* shown;
    };
    // Keys must match letter for letter: another case, a trailing space or an empty text leaves
    // the label as it was.
    const Case cases[] = {
        {"ChineseSimplified", "ATHENS", "雅典"},
        {"ChineseSimplified", "TEL AVIV", "特拉维夫"},
        {"ChineseTraditional", "LITTLE DOTTY", "小多蒂"},
        {"ChineseSimplified", "LONDON", "伦敦"},
        {"ChineseSimplified", "Tel Aviv", "Tel Aviv"},
        {"ChineseSimplified", "athens", "athens"},
        {"ChineseSimplified", "ATHENS ", "ATHENS "},
        {"ChineseSimplified", "", ""},
        // None of the game's six languages is Chinese: their players read the names in their script.
        {"English", "ATHENS", "ATHENS"},
        {"German", "TEL AVIV", "TEL AVIV"},
    };
    for (const Case& c : cases) {
        // The language has to be set before the label is built, as the text is compared straight
        // after building.
        Application::SetSystemLanguageOverride(c.language);
        GameObject* label = BuildObject("Label", nullptr, [&](GameObject& go) {
            // The text goes in before MyMapName is added, which needs it as the key to look up.
            go.AddComponent<Text>()->SetText(c.text);
            go.AddComponent<MyMapName>();
        });
        EXPECT_EQ(label->GetComponent<Text>()->text(), c.shown) << c.language << " " << c.text;
    }
    // The override outlives the test, so it is cleared for those that follow.
    Application::SetSystemLanguageOverride("");
    EXPECT_EQ(MyMapName::Table().size(), 28u);
}

TEST_F(MissionCardTest, CardShowsTheJob) {
    struct Case {
        AllPorts port;
        float distance;
        Metrics metric;
        bool rig;
        const char* destination;
        const char* distanceLabel;
    };
    // Distances are in kilometres, converted and then cut, not rounded: 1234.9 shows 1,234, while
    // 10 is 5.4 nautical miles, shown as 5, or 6.2 miles, shown as 6.
    const Case cases[] = {
        {AllPorts::LittleDotty, 1234.9f, Metrics::Metric, true, "Little Dotty", "1,234 KM"},
        {AllPorts::TelAviv, 10, Metrics::Knots, false, "Tel Aviv", "5 NM"},
        {AllPorts::Alexandria, 10, Metrics::Imperial, false, "Alexandria", "6 MI"},
    };
    Sprite tankerBg, containerBg, port, rig;
    // Sprites told apart by a marker value in their border.
    tankerBg.border.x = 1;
    containerBg.border.x = 2;
    port.border.x = 3;
    rig.border.x = 4;
    for (const Case& c : cases) {
        GameObject* card = GameObject::Create("MissionCard");
        auto* props = card->AddComponent<MissionProperties>();
        props->destinationText = Label(*card, "Destination");
        props->distanceText = Label(*card, "Distance");
        props->prizeText = Label(*card, "Prize");
        props->cargoText = Label(*card, "Cargo");
        props->selectText = Label(*card, "Select");
        props->missionBgImage = GameObject::Create("Bg", &card->transform())->AddComponent<Image>();
        props->distanceImage = GameObject::Create("DistanceIcon", &card->transform())->AddComponent<Image>();
        // Container stands second, so taking the first entry instead of the one that matches the
        // job's category would show border 1 and not 2.
        props->missionSprite = {{BoatCategory::Tanker, tankerBg, {}}, {BoatCategory::Container, containerBg, {}}};
        props->portSprite = port;
        props->rigOilSprite = rig;
        props->metric = c.metric;
        MissionInfo info;
        info.portName = c.port;
        info.distance = c.distance;
        info.prize = 1250000;
        info.cargo = 4500;
        info.category = BoatCategory::Container;
        info.isOilRig = c.rig;
        // The widgets, sprites and metric must be assigned by now, since the card is filled from
        // them here.
        props->Initialize(info);
        EXPECT_EQ(props->destinationText->text(), c.destination);
        EXPECT_EQ(props->distanceText->text(), c.distanceLabel);
        EXPECT_EQ(props->prizeText->text(), "1,250,000");
        EXPECT_EQ(props->cargoText->text(), "4,500");
        EXPECT_EQ(props->selectText->text(), "SELECT");
        EXPECT_EQ(props->missionBgImage->sprite.border.x, 2);
        // A rig changes this icon only; the background above follows the category with or without
        // one.
        EXPECT_EQ(props->distanceImage->sprite.border.x, c.rig ? 4 : 3);
        EXPECT_EQ(card->name(), "PortButton");
        EXPECT_EQ(props->GetMissionInfo().prize, 1250000);
    }
}

} // namespace
} // namespace portolan::testing
