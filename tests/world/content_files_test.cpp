/*
 * Puts six odd things at the path of each of three content files and loads them with the matching
 * loader. A case passes when the load is refused, the loaded object stays empty, and the log names
 * both the kind of content and the path. The loops pair each loader with each odd thing, which
 * makes 18 cases in one temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "platform/core/log.h"
#include "support/temp_dir.h"
#include "world/map/coastline.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"

namespace portolan {
namespace {

// Whatever sits where a content file should be, each loader says so once and falls back to an
// empty world (or a shore from the grid alone); none may block, grow without bound or abort.
TEST(ContentFilesTest, OddFilesInPlaceOfTheMapAndThePortTableAreRefusedWithALogLine) {
    struct Odd {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Opening a FIFO that has no writer can block a plain read, and /dev/zero never reaches an
    // end, so a loader cannot simply open the path and read until the data stops.
    const Odd odds[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"an empty file", [](const std::string& p) { std::ofstream(p).flush(); }},
        {"one byte", [](const std::string& p) { std::ofstream(p) << "p"; }},
        {"nothing at all", [](const std::string&) {}},
    };
    struct Loader {
        const char* name;
        std::function<bool(const std::string&)> load;
        const char* logged;
    };
    const Loader loaders[] = {
        {"heightmap.bin",
         [](const std::string& p) {
             WorldMapData map;
             const bool ok = map.Load(p);
             // Joined with the object's state, so a loader that returns false but keeps half-read
             // data fails too.
             return ok || map.IsLoaded();
         },
         "World map"},
        {"ports.txt",
         [](const std::string& p) {
             PortTable table;
             const bool ok = table.Load(p);
             return ok || !table.Ports().empty();
         },
         "Port table"},
        {"coast.bin",
         [](const std::string& p) {
             Coastline coast;
             const bool ok = coast.Load(p);
             return ok || coast.IsLoaded();
         },
         "Coastline"},
    };
    testing::TempDir dir;
    for (const Loader& loader : loaders) {
        for (const Odd& odd : odds) {
            SCOPED_TRACE(std::string(loader.name) + " as " + odd.what);
            const std::string path = (dir.path() / loader.name).string();
            // The path is reused by the next case, so the last leftover goes first; for the link,
            // only the link is removed and not its target.
            std::filesystem::remove_all(path);
            odd.make(path);
            // Made anew for each case, so a line logged by an earlier load cannot satisfy the
            // checks.
            LogCapture log;
            EXPECT_FALSE(loader.load(path));
            EXPECT_GE(log.Count(loader.logged), 1);
            bool namesTheFile = false;
            for (const auto& line : log.Lines())
                namesTheFile = namesTheFile || line.find(path) != std::string::npos;
            EXPECT_TRUE(namesTheFile);
        }
    }
}

} // namespace
} // namespace portolan
