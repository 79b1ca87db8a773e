/*
 * Checks how the yard puts ships into a player state: one bought with a given model, the whole
 * range granted in one go, and a default ship for a state that owns none. The tracker and the yard
 * sit on one root object; the yard's calls end in the tracker's saved properties, and the tests
 * read the records from there. The data path is process-wide, so the fixture points it at a
 * temporary folder before the components exist and puts the old one back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "harbor/boat_visual.h"
#include "harbor/buy_boat_manager.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "state/game_status_tracker.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace portolan::testing {
namespace {

/// An empty player state saving into a folder of its own, with the yard beside it.
class Shipyard : public EngineTest {
protected:
    TempDir dir;
    GameStatusTracker* status = nullptr;
    BuyBoatManager* yard = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        previous_ = Application::PersistentDataPath();
        Application::SetPersistentDataPath(dir.str());
        RegisterShipGraphicsTemplates();
        GameObject* root = GameObject::Create("Root");
        status = root->AddComponent<GameStatusTracker>();
        yard = root->AddComponent<BuyBoatManager>();
    }
    // The engine goes down while the path still leads to the temporary folder, so anything written
    // during teardown stays out of the previous one.
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetPersistentDataPath(previous_);
    }
    // Null when the ship is not owned. The pointer leads into the tracker's own list, so fetch it
    // again after a purchase instead of keeping it.
    const MyBoat* Record(BoatName boat) const {
        for (const MyBoat& owned : status->savedPlayerProperties.owenedBoats)
            if (owned.name == boat) return &owned;
        return nullptr;
    }

private:
    std::string previous_;
};

TEST_F(Shipyard, ANewRecordCarriesTheModelsPaintTheTolvekLetteringAndFlag) {
    GameObject* model = Resources::Instantiate("Boats/Graphics/Cruise_Ship_3");
    BoatVisual* visual = model->GetComponent<BoatVisual>();
    ASSERT_NE(visual, nullptr);
    yard->BuyBoat(BoatName::Cruise_Ship_3, visual);

    const MyBoat* record = Record(BoatName::Cruise_Ship_3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fuel, 1600);
    EXPECT_EQ(record->damage, 100);
    const UpgradeVisual& look = record->upgradeVisual;
    const auto& materials = visual->bodyColor->sharedMaterials();
    ASSERT_EQ(look.bodyColor.size(), materials.size());
    // With a single material the loop below could not tell a colour per slot from one colour used
    // for the whole hull.
    ASSERT_GT(materials.size(), 1u);
    for (size_t i = 0; i < materials.size(); ++i) {
        const Color c = materials[i]->GetColor("_Color");
        EXPECT_EQ(look.bodyColor[i], CustomColor(c.r, c.g, c.b, c.a)) << i;
    }
    ASSERT_EQ(look.textBody.size(), visual->bodyTextComponents.size());
    for (const TextBodyProperties& entry : look.textBody) {
        EXPECT_EQ(entry.word, "TOLVEK");
        EXPECT_EQ(entry.colorWord, CustomColor(1, 1, 1, 1)) << "white, in the 0 ... 1 of every other colour";
    }
    EXPECT_EQ(look.currentFlag, FlagsEnum::Tolvek);
    EXPECT_EQ(look.ownedFlags, std::vector<FlagsEnum>{FlagsEnum::Tolvek});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Player")) << "saved";
    EXPECT_NE(status->savedPlayerProperties.selectedBoat, "Cruise_Ship_3") << "a given model selects nothing";

    // Applied to a hull, the lettering reads white.
    visual->UpdateVisualUpgrades(look);
    const Color ink = visual->bodyTextComponents[0].texts[0]->color;
    EXPECT_FLOAT_EQ(ink.r, 1.0f);
    EXPECT_FLOAT_EQ(ink.a, 1.0f);
}

TEST_F(Shipyard, GrantingOnAnEmptyStateOwnsEveryShipInOrderAndSelectsTheLast) {
    yard->GrantAllBoats();
    // Held by reference, so the size check after the second grant sees the live list.
    const auto& owned = status->savedPlayerProperties.owenedBoats;
    ASSERT_EQ(owned.size(), size_t(kShipCount));
    for (int i = 0; i < kShipCount; ++i)
        EXPECT_EQ(owned[size_t(i)].name, BoatName(i));
    EXPECT_EQ(status->SelectedBoat(), BoatName::Tanker_Ship_4);
    EXPECT_TRUE(FindObjectsOfType<BoatVisual>(true).empty()) << "the models read for their looks are gone";
    for (const MyBoat& boat : owned)
        EXPECT_FALSE(boat.upgradeVisual.textBody.empty()) << ToString(boat.name);

    // Granting again changes nothing.
    status->SetSelectedBoat(BoatName::Container_Ship_0);
    yard->GrantAllBoats();
    EXPECT_EQ(owned.size(), size_t(kShipCount));
    EXPECT_EQ(status->SelectedBoat(), BoatName::Container_Ship_0);
}

TEST_F(Shipyard, AStateWithoutShipsAsksTheYardForTheDefaultShip) {
    // This query has to come before the lookup: the fixture buys no ship, and asking for the
    // selected one is what makes the yard create its record.
    EXPECT_EQ(status->SelectedBoat(), BoatName::Tanker_Ship_0);
    const MyBoat* record = Record(BoatName::Tanker_Ship_0);
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->upgradeVisual.textBody.empty());
    EXPECT_EQ(record->upgradeVisual.textBody[0].word, "TOLVEK");
    EXPECT_FALSE(record->upgradeVisual.bodyColor.empty());
}

} // namespace
} // namespace portolan::testing
