// Reads the #include lines under src/ and checks them against the layering written in
// docs/architecture.md: the engine includes no game module, and a game module includes only the
// modules on the layers below it. Known back edges, listed in known_back_edges.txt while they are
// being removed, are let through; a listed edge that no longer exists fails too, so the list only
// shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = PORTOLAN_SOURCE_DIR;

// One include that crosses from one folder of src/ to another. Module names are those folders'
// names, and `line` counts from 1.
struct Include {
    std::string fromModule;
    std::string toModule;
    std::string file; // relative to the source root, e.g. "src/ship/boat_engine.cpp"
    int line = 0;
    std::string text;
};

/// Module name -> layer number, from the ```layers block of docs/architecture.md.
std::map<std::string, int> ReadLayers() {
    // A missing document or block leaves the map empty, which the tests check first; otherwise
    // every module would be reported as unlisted.
    std::ifstream in(kSourceRoot / "docs" / "architecture.md");
    std::map<std::string, int> layers;
    std::string line;
    bool inside = false;
    int layer = 0;
    while (std::getline(in, line)) {
        if (!inside) {
            // The opening line must match exactly; even a space after it would hide the block.
            inside = line == "```layers";
            continue;
        }
        // Searching backwards from position 0 can only match at the start of the line, so this
        // finds the closing fence.
        if (line.rfind("```", 0) == 0) break;
        std::istringstream words(line);
        std::string module;
        bool any = false;
        while (words >> module) {
            layers[module] = layer;
            any = true;
        }
        // Each line with words is one layer, the lowest first, and modules on one line share it. A
        // blank line uses up no number: "a", an empty line, then "b c" gives a = 0 and b = c = 1.
        if (any) ++layer;
    }
    return layers;
}

/// "from -> to path" lines; '#' starts a comment.
std::set<std::string> ReadAllowlist() {
    std::ifstream in(kSourceRoot / "tests" / "architecture" / "known_back_edges.txt");
    std::set<std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string from, arrow, to, path;
        if (!(words >> from)) continue;
        words >> arrow >> to >> path;
        // The entry is put together again with single spaces, so the spacing in the file is free
        // while the text still equals what EntryOf makes.
        entries.insert(from + " -> " + to + " " + path);
    }
    return entries;
}

// The key compared with the allowlist, such as "ship -> world src/ship/boat_engine.cpp". It leaves
// out the line number, so an entry survives edits to the file and covers all includes of that
// module in it.
std::string EntryOf(const Include& include) {
    return include.fromModule + " -> " + include.toModule + " " + include.file;
}

/// Every quoted include of a file under src/<module>/ that names another folder of src/.
std::vector<Include> ReadIncludes() {
    // Captures the first folder of a quoted path: "platform/core/log.h" gives platform. A name
    // without a slash or in angle brackets does not match.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    std::vector<Include> includes;
    const fs::path src = kSourceRoot / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
        const fs::path relative = fs::relative(entry.path(), src);
        // The path is counted in parts: "ship/boat_engine.cpp" has two, a file directly in src/
        // only one and so no module.
        if (std::distance(relative.begin(), relative.end()) < 2) continue; // top-level files
        const std::string module = relative.begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) continue;
            const std::string target = match[1].str();
            // A first folder that does not exist under src/ is no module, so such a path is not an
            // edge between modules.
            if (target == module || !fs::is_directory(src / target)) continue;
            includes.push_back({module, target, (fs::path("src") / relative).generic_string(), number, line});
        }
    }
    // Directory iteration has no fixed order; sorting lists the failures in the same order on each
    // run.
    std::sort(includes.begin(), includes.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return includes;
}

/// Why the include goes against the layering, or "" when it may stay.
std::string Violation(const Include& include, const std::map<std::string, int>& layers) {
    // The engine is settled before the lookups, so "platform" needs no place in the layers block.
    // ReadIncludes has already dropped its includes of itself.
    if (include.fromModule == "platform") return "the engine includes the game";
    if (include.toModule == "platform") return "";
    auto from = layers.find(include.fromModule);
    auto to = layers.find(include.toModule);
    // A module missing from the block is a violation, so a new folder cannot slip past the check.
    if (from == layers.end()) return "module " + include.fromModule + " is not in the layering";
    if (to == layers.end()) return "module " + include.toModule + " is not in the layering";
    // The target must be strictly lower: a module on layer 3 may include layers 0 to 2, but not
    // another module on 3.
    if (to->second < from->second) return "";
    return to->second == from->second ? "the two modules share a layer"
                                      : include.toModule + " is above " + include.fromModule;
}

TEST(IncludeLayering, LayeringNamesEveryGameModule) {
    const auto layers = ReadLayers();
    ASSERT_FALSE(layers.empty()) << "no ```layers block in docs/architecture.md";
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "src")) {
        if (!entry.is_directory()) continue;
        const std::string module = entry.path().filename().string();
        // Violation never looks up the engine's layer, so it is not asked for here.
        if (module == "platform") continue;
        EXPECT_TRUE(layers.count(module)) << "src/" << module << " has no layer in docs/architecture.md";
    }
}

TEST(IncludeLayering, NoIncludeGoesAgainstTheLayering) {
    const auto layers = ReadLayers();
    const auto allowed = ReadAllowlist();
    ASSERT_FALSE(layers.empty());
    std::set<std::string> used;
    for (const Include& include : ReadIncludes()) {
        const std::string why = Violation(include, layers);
        if (why.empty()) continue;
        const std::string entry = EntryOf(include);
        if (allowed.count(entry)) {
            // Only an include that still breaks the layering marks its entry as used. An entry
            // therefore fails below when the include is removed, and also when a change of layers
            // has made it legal.
            used.insert(entry);
            continue;
        }
        ADD_FAILURE() << include.file << ":" << include.line << ": " << include.fromModule << " -> " << include.toModule
                      << " (" << why << "): " << include.text;
    }
    for (const std::string& entry : allowed)
        EXPECT_TRUE(used.count(entry)) << "known_back_edges.txt lists \"" << entry
                                       << "\", which is no longer a back edge: remove the line";
}

TEST(IncludeLayering, EveryGameSourceIsInItsModulesList) {
    // The module libraries list their sources by name; a file left out would be built by nobody.
    const fs::path src = kSourceRoot / "src";
    for (const auto& moduleDir : fs::directory_iterator(src)) {
        if (!moduleDir.is_directory() || moduleDir.path().filename() == "platform") continue;
        // If the list cannot be read the text is empty, and every .cpp file of the module is
        // reported.
        std::ifstream in(moduleDir.path() / "CMakeLists.txt");
        const std::string lists((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& entry : fs::recursive_directory_iterator(moduleDir.path())) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            // The lists name sources by their path from the module's folder, so a file in a
            // subfolder is looked for as "drivers/port_flyover.cpp".
            const std::string relative = fs::relative(entry.path(), moduleDir.path()).generic_string();
            EXPECT_NE(lists.find(relative), std::string::npos)
                << moduleDir.path().filename().string() << "/CMakeLists.txt does not list " << relative;
        }
    }
}

// Goes through the files itself because ReadIncludes sees only quoted includes of modules. Files
// directly in src/ are checked here too; only the engine's folder is left out, since it wraps
// these libraries.
TEST(IncludeLayering, GameCodeReachesLibrariesOnlyThroughTheEngine) {
    // Headers of the libraries the engine wraps.
    static const std::regex kLibrary(
        R"(^\s*#\s*include\s*<(SDL|GL/|GLES|epoxy/|nlohmann/|bullet/|bt[A-Z]|AL/|curl/|sqlite3|ft2build|freetype|pugixml|stb_|vorbis/|sodium|httplib))");
    const fs::path src = kSourceRoot / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        if (relative.begin()->string() == "platform") continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            EXPECT_FALSE(std::regex_search(line, kLibrary))
                << "src/" << relative.generic_string() << ":" << number << ": " << line;
        }
    }
}

} // namespace
