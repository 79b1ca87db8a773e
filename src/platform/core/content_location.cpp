/*
 * Finds the folder with the game's content and passes it to Resources as the content root. Resolve
 * takes an explicit folder or nothing; without one it tries the Candidates in order and stops at
 * the first that holds the marker file. If none does, the content root is left as it was and the
 * error lists the folders tried.
 */
#include "platform/core/content_location.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/resources.h"

#ifndef PORTOLAN_BUILD_DIR
#define PORTOLAN_BUILD_DIR ""
#endif

namespace portolan {
namespace fs = std::filesystem;

namespace {

// A file every run reads; a folder without it is not the game's content.
constexpr const char* kMarker = "PortProperties";

// Compares whole path elements, so /src/build contains /src/build/bin and itself but not
// /src/build2. It works on the text alone, so both paths should be free of links and dot segments.
bool Inside(const fs::path& child, const fs::path& parent) {
    if (parent.empty()) return false;
    auto mismatch = std::mismatch(parent.begin(), parent.end(), child.begin(), child.end());
    return mismatch.first == parent.end();
}

std::vector<std::string> XdgDataDirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::string dirs = value && *value ? value : "/usr/local/share:/usr/share";
    std::vector<std::string> out;
    size_t start = 0;
    // The last entry sets end to the string's size, so start passes it and the loop ends.
    // "/usr/share::rel:/opt" yields /usr/share and /opt, in that order.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // Relative entries are invalid in XDG_DATA_DIRS and would depend on the working folder.
        if (end > start && dirs[start] == '/') out.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

std::string ContentLocation::ExecutableFolder() {
    std::error_code ec;
    // Linux keeps a link to the running program here. On failure the empty result makes Candidates
    // skip the folders that depend on it.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

bool ContentLocation::HoldsContent(const std::string& folder) {
    std::error_code ec;
    // With the error_code overload, a folder that cannot be read counts as holding no content
    // instead of throwing.
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / kMarker, ec);
}

// Order is priority: the share folder beside the program comes first, so a program in
// /opt/game/bin tries /opt/game/share/portolan before any system folder.
std::vector<std::string> ContentLocation::Candidates() {
    std::vector<std::string> out;
    const std::string exeFolder = ExecutableFolder();
    if (!exeFolder.empty()) {
        out.push_back((fs::path(exeFolder) / ".." / "share" / "portolan").lexically_normal().string());
        // A developer's build runs from its build tree and reads the checkout it was built from.
        std::error_code ec;
        fs::path buildDir = fs::weakly_canonical(PORTOLAN_BUILD_DIR, ec);
        if (!ec && Inside(fs::path(exeFolder), buildDir)) out.push_back(PORTOLAN_CONTENT_DIR);
    }
    for (const std::string& dir : XdgDataDirs())
        out.push_back((fs::path(dir) / "portolan").string());
    return out;
}

bool ContentLocation::Resolve(const std::string& requested, std::string* error) {
    // A folder asked for by name never falls back to the candidates, so a mistyped path is
    // reported instead of other content being loaded.
    if (!requested.empty()) {
        if (!HoldsContent(requested)) {
            if (error) *error = "--content-dir " + requested + " holds no game content (no " + kMarker + " file there)";
            return false;
        }
        Resources::SetContentRoot(requested);
        return true;
    }
    const std::vector<std::string> candidates = Candidates();
    for (const std::string& folder : candidates) {
        if (!HoldsContent(folder)) continue;
        Resources::SetContentRoot(folder);
        Log::Info("Content from " + folder);
        return true;
    }
    if (error) {
        std::string tried;
        for (const std::string& folder : candidates)
            tried += "\n  " + folder;
        *error = "no game content found; looked in:" + tried + "\nreinstall the game or pass --content-dir FOLDER";
    }
    return false;
}

} // namespace portolan
