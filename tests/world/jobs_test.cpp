/*
 * Checks the rules of a delivery job from offer to arrival: prices, experience, the list of
 * offers, how a ship lies in its berth, and visits to service points. Prices, experience and berth
 * verdicts are tables of worked cases for plain calls. Job lists are built from one synthetic map
 * with seeded random numbers, and the checks are on properties of the list rather than on the
 * ports drawn. Berths and service points run as components in a headless engine, with trigger
 * entries and visits called by hand and results gathered through static events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "support/headless_engine.h"
#include "world/collider_hit.h"
#include "world/job_list.h"
#include "world/parking_script.h"
#include "world/prize_manager.h"
#include "world/service_point.h"
#include "world/xp_manager.h"

namespace portolan {
namespace {

using testing::HeadlessEngineTest;

// Prices a boat against its own category: the category's smallest and largest capacities set the
// range, and the boat's capacity its place in it.
int Prize(float distance, bool fake, BoatName boat) {
    const BoatCategory c = BoatCharacteristicList::GetCharacteristic(boat)->boatCategory;
    return PrizeManager::GetPrize(distance, fake, BoatCharacteristicList::GetMinCapacity(c),
                                  BoatCharacteristicList::GetMaxCapacity(c),
                                  BoatCharacteristicList::GetBoatCapacity(boat));
}

TEST(PrizeManager, PricesByDistanceAndCapacity) {
    struct Case {
        float distance;
        bool fake;
        BoatName boat;
        int coins;
    } cases[] = {
        {1234.5f, false, BoatName::Tanker_Ship_4, 1975200}, // largest tanker: factor 2
        {1234.5f, false, BoatName::Tanker_Ship_0, 987600},  // smallest: factor 1
        {1.2345f, false, BoatName::Tanker_Ship_0, 900},     // 987.6 -> 987 -> 900
        {1234.5f, true, BoatName::Tanker_Ship_0, 1481400},  // relabelled: x 1.5
        {1234.5f, false, BoatName::Container_Ship_5, 1975200},
        {1234.5f, false, BoatName::Cruise_Ship_2, 987600},
        {0, false, BoatName::Tanker_Ship_4, 0},
    };
    // The expected coins are distance x 800 x factor, times 1.5 for a relabelled job, cut to a
    // whole number and then down to a full hundred: 1234.5 x 800 = 987600 for the smallest tanker,
    // and twice that for the largest.
    for (const Case& c : cases)
        EXPECT_EQ(Prize(c.distance, c.fake, c.boat), c.coins) << c.distance << " " << ToString(c.boat);
}

TEST(PrizeManager, EqualCapacitiesPriceAtFactorOne) {
    // With no range between smallest and largest the factor is 1, which gives the same 987600 as
    // the smallest tanker.
    EXPECT_EQ(PrizeManager::GetPrize(1234.5f, false, 5000, 5000, 5000), 987600);
    EXPECT_EQ(PrizeManager::GetPrize(1234.5f, true, 5000, 5000, 5000), 1481400);
}

TEST(XPManager, ExperienceOfTakingAndPayingAJob) {
    struct Case {
        float distance;
        DockingMode mode;
        float hour;
        int xp;
    } cases[] = {
        {1234.5f, DockingMode::None, 12, 1000 + 123 + 123},
        {1234.5f, DockingMode::Captain, 12, 1000 + 123 + 123 + 500},
        {1234.5f, DockingMode::Autodocking, 12, 1000 + 123 + 123},
        {99, DockingMode::None, 21.0f, 1000 + 9 + 9},       // 21 exactly is still day
        {99, DockingMode::None, 21.5f, 1000 + 9 + 9 + 200}, // night after 21
        {99, DockingMode::Captain, 6.9f, 1000 + 9 + 9 + 500 + 200},
        {99, DockingMode::None, 7.0f, 1000 + 9 + 9},
    };
    // Taking the job sets 1000 plus a tenth of the distance, and the payout adds that tenth again:
    // 1234.5 gives 1123, then 1246. Captain docking adds 500, and an hour after 21 or before 7
    // adds 200.
    for (const Case& c : cases) {
        XPManager xp;
        xp.SetFromDistance(c.distance);
        EXPECT_EQ(xp.missionXP, int(c.distance / 10) + 1000);
        EXPECT_EQ(xp.PayoutXP(c.mode, c.hour), c.xp) << c.distance << " " << ToString(c.mode) << " " << c.hour;
    }
    XPManager negative;
    // The negative second value takes nothing off, so the payout is the first value alone.
    negative.Initialize(1500, -40);
    EXPECT_EQ(negative.PayoutXP(DockingMode::None, 12), 1500);
}

// --- Job list ---

JobListRequest Request(BoatCategory category, int max, bool rigHere = false) {
    // A job's distance is a tenth of the gap between positions, so port 3 at x 3000 lies at
    // distance 300 from port 0. Port 0 is the current port and also stands among the destinations,
    // so Build has to leave it out.
    JobListRequest r;
    // Ports on a line 100 units apart; every fourth is an oil rig.
    for (int i = 0; i < 27; ++i)
        r.destinations.push_back({AllPorts(i), Vector3{float(i) * 1000, 0, 0}, i % 4 == 3});
    r.currentPort = AllPorts(0);
    r.currentIsOilRig = rigHere;
    r.shipCategory = category;
    r.maxNumberOfMission = max;
    // The factor reveals which flag Build passed in: 3 for a fake job, 2 for a genuine one.
    r.price = [](float d, bool fake) { return int(d) * (fake ? 3 : 2); };
    return r;
}

TEST(JobList, OffersByLevel) {
    const std::pair<int, int> cases[] = {{0, 5}, {4, 5}, {5, 8}, {10, 8}, {11, 12}, {40, 12}};
    for (auto [level, offers] : cases)
        EXPECT_EQ(JobList::MaxNumberOfMissions(level), offers) << level;
}

TEST(JobList, GroupsOwnRelabelledAndTankerJobs) {
    struct Case {
        BoatCategory ship;
        int max;
        int own, next, previous; // offers in groups 0, 1, 2
    } cases[] = {
        {BoatCategory::Container, 5, 3, 1, 1},
        {BoatCategory::Tanker, 8, 6, 1, 1},
        {BoatCategory::Cruise, 12, 8, 2, 2},
    };
    // One generator runs through the cases in turn, so adding or reordering a case changes the
    // draws of those after it.
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        const std::vector<MissionInfo> list = JobList::Build(Request(c.ship, c.max), rng);
        ASSERT_EQ(int(list.size()), c.max);
        std::map<int, int> groups;
        for (const MissionInfo& m : list) {
            ++groups[m.sortOrder];
            const BoatCategory expected = m.sortOrder == 0   ? c.ship
                                          : m.sortOrder == 1 ? JobList::NextCategory(c.ship)
                                                             : JobList::PreviousCategory(c.ship);
            EXPECT_EQ(m.category, expected);
            if (m.isOilRig) {
                EXPECT_EQ(m.category, BoatCategory::Tanker);
            }
            // Only an own-category job that does not go to a rig is priced as genuine. A tanker's
            // own group can hold rigs, which pay the fake rate: a rig at 300 pays 900, a plain
            // port at 400 pays 800.
            EXPECT_EQ(m.prize, int(m.distance) * (m.sortOrder == 0 && !m.isOilRig ? 2 : 3));
            EXPECT_EQ(m.cargo % 100, 0);
            EXPECT_NE(m.portName, AllPorts(0));
        }
        EXPECT_EQ(groups[0], c.own);
        EXPECT_EQ(groups[1], c.next);
        EXPECT_EQ(groups[2], c.previous);
        // The two nearest own-category jobs lead, and every group is nearest first.
        float nearest = 1e9f;
        for (size_t i = 2; i < list.size(); ++i)
            if (list[i].sortOrder == 0) nearest = std::min(nearest, list[i].distance);
        EXPECT_EQ(list[0].sortOrder, 0);
        EXPECT_EQ(list[1].sortOrder, 0);
        EXPECT_LE(list[1].distance, nearest);
        // Only neighbours in the same group are compared, as the distance may drop where one group
        // gives way to the next.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i].sortOrder == list[i - 1].sortOrder) {
                EXPECT_LE(list[i - 1].distance, list[i].distance);
            }
    }
}

TEST(JobList, ContainerShipSharesTheTankerGroupWithRigs) {
    std::mt19937 rng(11);
    bool sawRig = false;
    // The tanker slot can go to a rig or to an ordinary port, depending on the draw, so a single
    // list without a rig would prove nothing.
    for (int round = 0; round < 40; ++round) {
        const std::vector<MissionInfo> list = JobList::Build(Request(BoatCategory::Container, 5), rng);
        ASSERT_EQ(list.size(), 5u);
        EXPECT_FALSE(list[0].isOilRig || list[1].isOilRig || list[2].isOilRig);
        EXPECT_EQ(list[3].category, BoatCategory::Cruise);
        EXPECT_EQ(list[4].category, BoatCategory::Tanker);
        sawRig = sawRig || list[4].isOilRig;
    }
    EXPECT_TRUE(sawRig);
}

TEST(JobList, AtAnOilRigEveryJobIsAFakeTankerJob) {
    std::mt19937 rng(3);
    const std::vector<MissionInfo> list = JobList::Build(Request(BoatCategory::Tanker, 8, true), rng);
    ASSERT_EQ(list.size(), 8u);
    // Leaving from a rig puts each offer in the ship's own group and still prices it at the fake
    // rate, whether or not the destination is a rig.
    for (const MissionInfo& m : list) {
        EXPECT_EQ(m.category, BoatCategory::Tanker);
        EXPECT_EQ(m.sortOrder, 0);
        EXPECT_EQ(m.prize, int(m.distance) * 3);
    }
}

TEST(JobList, TutorialOffersTheNearestJobs) {
    std::mt19937 rng(3);
    JobListRequest r = Request(BoatCategory::Cruise, 5);
    r.tutorial = true;
    const std::vector<MissionInfo> list = JobList::Build(r, rng);
    ASSERT_EQ(list.size(), 5u);
    // The five offers are the nearest ports, at 100 to 500. Port 3 is a rig, and its job at 300
    // still carries the ship's own category.
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_FLOAT_EQ(list[i].distance, float(i + 1) * 100);
        EXPECT_EQ(list[i].category, BoatCategory::Cruise);
    }
}

// --- Berth ---

TEST(ParkingScript, JudgesHowTheShipLies) {
    struct Case {
        float shipYaw;
        bool edge;
        float berthYaw;
        ParkingResult result;
        float angle;
    } cases[] = {
        {-1, false, 0, ParkingResult::Outside, 0},    {-1, true, 0, ParkingResult::Outside, 0},
        {10, true, 10, ParkingResult::OnParking, 0}, // touching an edge beats any heading
        {190, true, 10, ParkingResult::OnParking, 0}, {39.9f, false, 10, ParkingResult::Correct, 29.9f},
        {40, false, 10, ParkingResult::WrongWay, 0},  // exactly 30 off
        {350, false, 5, ParkingResult::Correct, 15},  // across north
        {190, false, 10, ParkingResult::WrongWay, 0}, // stern first
        {22, false, 10, ParkingResult::Correct, 12},
    };
    // The gap is measured the short way round: 350 against 5 is 15, not 345. Below 30 the result
    // is Correct and carries that gap; the other results carry 0. A yaw of -1 means no ship is
    // inside, and that outranks a touched edge.
    for (const Case& c : cases) {
        const ParkingScript::Verdict v = ParkingScript::Judge(c.shipYaw, c.edge, c.berthYaw);
        EXPECT_EQ(v.result, c.result) << c.shipYaw << " " << c.berthYaw;
        EXPECT_NEAR(v.angle, c.angle, 1e-3) << c.shipYaw << " " << c.berthYaw;
    }
}

class BerthTest : public HeadlessEngineTest {};

TEST_F(BerthTest, ChecksOnceASecondAndForgetsDestroyedColliders) {
    GameObject* marker = GameObject::Create("Berth");
    GameObject* holder = GameObject::Create("CollidersHolder", &marker->transform());
    for (const char* name : {"Floor", "WallLeft", "WallRight"})
        GameObject::Create(name, &holder->transform());
    GameObject::Create("GraphicHolder", &marker->transform());
    // Added after the children, because the checks below expect floor and walls to be filled in at
    // once, before a frame has run.
    auto* berth = marker->AddComponent<ParkingScript>();
    ASSERT_TRUE(berth->floor);
    ASSERT_EQ(berth->walls.size(), 2u);

    std::vector<ParkingResult> reports;
    const SubscriptionId id = ParkingScript::onParking.Subscribe([&](ParkingResult r, float) { reports.push_back(r); });
    GameObject* ship = GameObject::Create("Ship");
    auto* hull = ship->AddComponent<BoxCollider>();
    berth->floor->OnTriggerEnter(*hull);
    // At 60 frames a second no check has reported after 59 frames, and exactly one has after 61.
    // Ship and berth are both unturned, so the gap is 0 and the report is Correct.
    Frames(59);
    EXPECT_TRUE(reports.empty());
    Frames(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), ParkingResult::Correct);
    berth->walls[1]->OnTriggerEnter(*hull);
    EXPECT_EQ(berth->CheckParking().result, ParkingResult::OnParking);
    // The ship is swapped while in the berth: its collider is gone without leaving.
    DestroyImmediate(ship);
    // The destroyed hull sent no trigger exit, so its entry has to be dropped without one, or the
    // berth would go on judging a ship that no longer exists.
    EXPECT_EQ(berth->CheckParking().result, ParkingResult::Outside);
    EXPECT_TRUE(berth->floor->allColliders.empty());

    berth->ScaleParkingSpot(16, 3);
    // A first argument of 16 doubles x and z on both holders; the second, 3, sets the height of
    // the colliders and leaves the graphic at 1.
    EXPECT_EQ(berth->collidersHolder->localScale(), (Vector3{2, 3, 2}));
    EXPECT_EQ(berth->graphicHolder->localScale(), (Vector3{2, 1, 2}));
    // The event is static and the subscriber writes to a local vector, so it must be removed
    // before the vector goes.
    ParkingScript::onParking.Unsubscribe(id);
}

TEST_F(BerthTest, ColliderHitKeepsEntryOrderAndRemovesTheFirstOccurrence) {
    GameObject* volume = GameObject::Create("Floor");
    auto* hit = volume->AddComponent<ColliderHit>();
    // An empty volume answers -1, the value Judge reads as no ship. It cannot be taken for a
    // heading, since a turn of -90 comes back as 270.
    EXPECT_EQ(hit->CheckCollisionStatus(), -1);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform().SetEulerAngles({0, -90, 0});
    b->transform().SetEulerAngles({0, 45, 0});
    auto* ca = a->AddComponent<BoxCollider>();
    auto* cb = b->AddComponent<BoxCollider>();
    hit->OnTriggerEnter(*ca);
    hit->OnTriggerEnter(*cb);
    EXPECT_NEAR(hit->CheckCollisionStatus(), 270, 1e-3);
    // With two colliders inside, the one that entered first gives the heading; once it leaves, the
    // next in line takes over with its 45.
    hit->OnTriggerExit(*ca);
    EXPECT_NEAR(hit->CheckCollisionStatus(), 45, 1e-3);
}

// --- Service points ---

class ServicePointTest : public HeadlessEngineTest {};

TEST_F(ServicePointTest, FiresOncePerVisitAndNamesThePort) {
    GameObject* root = GameObject::Create("GameStatus");
    auto* status = root->AddComponent<GameStatusTracker>();
    GameObject* go = GameObject::Create("FuelPoint_Palermo_3");
    auto* point = go->AddComponent<ServicePoint>();
    point->gameStatus = Ref<GameStatusTracker>(status);
    std::vector<ServicesPointType> fired;
    const SubscriptionId id =
        ServicePoint::onServiceReached.Subscribe([&](ServicesPointType t) { fired.push_back(t); });
    // Only the change from outside to inside fires; repeats are ignored until Visit(false) arms
    // the point again.
    point->Visit(true);
    point->Visit(true);
    point->Visit(true);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(status->GetCurrentPort(), "Palermo");
    point->Visit(false);
    point->Visit(true);
    EXPECT_EQ(fired.size(), 2u);

    // Names without a known port part stay silent.
    for (const char* name : {"FuelPoint", "FuelPoint_Atlantis"}) {
        go->SetName(name);
        // Leaves first, so that the silence on the next visit is due to the name and not to being
        // inside already.
        point->Visit(false);
        point->Visit(true);
    }
    EXPECT_EQ(fired.size(), 2u);
    ServicePoint::onServiceReached.Unsubscribe(id);
}

TEST(ServicePointName, PortIsTheSecondPart) {
    EXPECT_EQ(ServicePoint::PortFromName("SelectMissionPoint_Athens"), AllPorts::Athens);
    EXPECT_EQ(ServicePoint::PortFromName("RepairPoint_TelAviv_2"), AllPorts::TelAviv);
    EXPECT_EQ(ServicePoint::PortFromName("RepairPoint"), std::nullopt);
    // The double underscore makes the second part empty, and the search does not move on to the
    // third.
    EXPECT_EQ(ServicePoint::PortFromName("RepairPoint__Athens"), std::nullopt);
}

} // namespace
} // namespace portolan
