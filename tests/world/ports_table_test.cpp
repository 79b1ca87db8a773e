/*
 * Reads port table text, writes it back and checks that bad records are reported without losing
 * the good ones. The first two tests share one small text with two valid ports: one sends it
 * through Parse, Format and Parse again, the other appends a single fault to it for each case.
 * Parse returns just a bool, so the captured log tells which fault was found. The last test pins
 * the shipped table's order, countries and oil rig flags.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "world/map/port_table.h"
#include "world_content.h"

namespace portolan {
namespace {

// A port line holds index, name, country, oil rig flag (0 or 1), x and y. The spot lines below it
// belong to that port and hold kind, x, y and yaw, so "spot Start 11 12 270.5" puts Alexandria's
// Start at (11, 12) with yaw 270.5.
const char* kTwoPorts = "# two ports\n"
                        "port 0 Alexandria Oriental 0 13413.50 -7315.25\n"
                        "spot Parking 1 2 90\n"
                        "spot Fuel 3 4 0\n"
                        "spot Repair 5 6 0\n"
                        "spot SelectMission 7 8 0\n"
                        "spot Sos 9 10 180\n"
                        "spot Start 11 12 270.5\n"
                        "\n"
                        "port 5 Europa None 1 -100 200\n"
                        "spot Start 1 1 0\n" // any order
                        "spot Sos 2 2 0\n"
                        "spot SelectMission 3 3 0\n"
                        "spot Repair 4 4 0\n"
                        "spot Fuel 5 5 0\n"
                        "spot Parking 6 6 45\n";

TEST(PortTableTest, ParsesPortsAndSpotsAndWritesThemBack) {
    PortTable table;
    ASSERT_TRUE(table.Parse(kTwoPorts, "test"));
    ASSERT_EQ(table.Ports().size(), 2u);
    const PortRecord* alexandria = table.Find("Alexandria");
    ASSERT_NE(alexandria, nullptr);
    EXPECT_EQ(alexandria->index, 0);
    EXPECT_EQ(alexandria->country, "Oriental");
    EXPECT_FALSE(alexandria->oilRig);
    EXPECT_FLOAT_EQ(alexandria->position.x, 13413.5f);
    EXPECT_FLOAT_EQ(alexandria->position.y, -7315.25f);
    EXPECT_FLOAT_EQ(alexandria->Spot(PortSpotKind::Start).yaw, 270.5f);
    EXPECT_FLOAT_EQ(alexandria->Spot(PortSpotKind::Sos).position.y, 10.0f);
    const PortRecord* europa = table.Find("Europa");
    ASSERT_NE(europa, nullptr);
    EXPECT_TRUE(europa->oilRig);
    EXPECT_FLOAT_EQ(europa->Spot(PortSpotKind::Parking).yaw, 45.0f);
    EXPECT_EQ(table.Find("europa"), nullptr); // names are exact

    PortTable again;
    ASSERT_TRUE(again.Parse(table.Format(), "formatted"));
    // Compared with a second formatting and not with kTwoPorts, whose comment, blank line and free
    // spot order need not come back.
    EXPECT_EQ(again.Format(), table.Format());
    ASSERT_EQ(again.Ports().size(), 2u);
    // Index 1 is Europa, so the order of the ports survives the trip too.
    EXPECT_FLOAT_EQ(again.Ports()[1].Spot(PortSpotKind::Fuel).position.x, 5.0f);
}

TEST(PortTableTest, BrokenRecordsAreLoggedAndLeftOutWhileTheRestLoads) {
    struct Case {
        const char* what;
        std::string broken;
        const char* reason;
        bool veniceKept; // a bad line is dropped alone; Venice stays if its six spots are still there
    };
    // A full set of six, so that a port is left out for the fault under test and not for a lacking
    // spot.
    const std::string spots = "spot Parking 1 2 0\nspot Fuel 1 2 0\nspot Repair 1 2 0\nspot SelectMission 1 2 0\n"
                              "spot Sos 1 2 0\nspot Start 1 2 0\n";
    // In "spot twice" the Fuel line inside spots is the repeat, and all six kinds are still there.
    // In "infinite yaw" the refused Parking line leaves its place free for the good one that
    // follows. "duplicate port" has a new index, 1, so the repeated name is what counts.
    const Case cases[] = {
        {"bad number", "port 1 Venice Italy 0 12x 4\n" + spots, "malformed port line", false},
        {"missing field", "port 1 Venice Italy 0 12\n" + spots, "malformed port line", false},
        {"bad oil rig flag", "port 1 Venice Italy 2 1 2\n" + spots, "malformed port line", false},
        {"unknown country", "port 1 Venice Atlantis 0 1 2\n" + spots, "unknown country", false},
        {"missing spot", "port 1 Venice Italy 0 1 2\nspot Parking 1 2 0\n", "lacks some of its six spots", false},
        {"unknown spot", "port 1 Venice Italy 0 1 2\nspot Dock 1 2 0\n" + spots, "malformed spot line", true},
        {"spot twice", "port 1 Venice Italy 0 1 2\nspot Fuel 9 9 0\n" + spots, "given twice", true},
        {"duplicate port", "port 1 Alexandria Italy 0 1 2\n" + spots, "appears twice", false},
        {"stray record", "harbour 1 2 3\n", "unknown record", false},
        {"infinite yaw", "port 1 Venice Italy 0 1 2\nspot Parking 1 2 inf\n" + spots, "malformed spot line", true},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, so that a reason logged by an earlier one cannot satisfy
        // the check.
        LogCapture log;
        PortTable table;
        std::string text = std::string(kTwoPorts) + c.broken;
        // False means that something was refused, not that the table is empty: the good ports must
        // still be found below.
        EXPECT_FALSE(table.Parse(text, "test")) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_NE(table.Find("Alexandria"), nullptr) << c.what;
        EXPECT_NE(table.Find("Europa"), nullptr) << c.what;
        EXPECT_EQ(table.Find("Venice") != nullptr, c.veniceKept) << c.what;
    }
    LogCapture log;
    PortTable table;
    EXPECT_FALSE(table.Parse("spot Fuel 1 2 0\n", "test"));
    EXPECT_TRUE(log.Contains("outside a port"));
    EXPECT_FALSE(table.Load("/nonexistent/ports.txt"));
    EXPECT_TRUE(log.Contains("cannot read"));
    EXPECT_TRUE(table.Ports().empty());
}

TEST(PortTableTest, ShippedTableHasAllPortsInOrderWithTheirCountries) {
    const PortTable& table = test::ContentPorts();
    const char* names[] = {"Alexandria", "Venice",    "Palermo",  "Palma",   "Rome",   "Europa",      "Callisto",
                           "Malaga",     "Barcelona", "Valencia", "Carrack", "Beirut", "Alicante",    "Victoria",
                           "Tripoli",    "Larnaca",   "Nice",     "Crete",   "Athens", "LittleDotty", "Algiers",
                           "Hyperion",   "Tunis",     "Istanbul", "TelAviv", "Split",  "Bari"};
    ASSERT_EQ(table.Ports().size(), std::size(names));
    for (std::size_t k = 0; k < std::size(names); ++k) {
        EXPECT_EQ(table.Ports()[k].name, names[k]);
        EXPECT_EQ(table.Ports()[k].index, int(k));
    }
    struct Expect {
        const char* country;
        std::vector<const char*> ports;
    };
    const Expect countries[] = {
        {"Spain", {"Malaga", "Barcelona", "Valencia", "Alicante", "Palma"}},
        {"France", {"Nice"}},
        {"Italy", {"Venice", "Palermo", "Rome", "Bari", "Split"}},
        {"Greece", {"Athens", "Crete"}},
        {"Oriental", {"Alexandria", "Beirut", "Tripoli", "Larnaca", "Algiers", "Tunis", "Istanbul", "TelAviv"}},
        {"None", {"Europa", "Callisto", "Carrack", "Victoria", "LittleDotty", "Hyperion"}},
    };
    // The country lists must add up to the 27 entries of names, so a port missing from the lists
    // shows up here.
    std::size_t counted = 0;
    for (const Expect& e : countries)
        for (const char* name : e.ports) {
            const PortRecord* port = table.Find(name);
            ASSERT_NE(port, nullptr) << name;
            EXPECT_EQ(port->country, e.country) << name;
            // A port is an oil rig exactly when its country is "None".
            EXPECT_EQ(port->oilRig, std::string(e.country) == "None") << name;
            ++counted;
        }
    EXPECT_EQ(counted, std::size(names));
}

} // namespace
} // namespace portolan
