#pragma once
#include <string>
#include <vector>

namespace portolan {

/// Where the game's read-only content lives. An installed game finds it beside its executable
/// (<prefix>/bin/portolan -> <prefix>/share/portolan), then through XDG_DATA_DIRS; a build that
/// still sits in its build tree uses the source checkout's content folder.
class ContentLocation {
public:
    /// The folders tried, in order, when no folder is given on the command line.
    static std::vector<std::string> Candidates();
    /// Picks the content folder: `requested` when not empty (it must hold the content), otherwise the
    /// first candidate that does. Sets the resource root and returns true, or fills `error` and returns false.
    static bool Resolve(const std::string& requested, std::string* error);
    /// Whether `folder` holds the game's content (its port placement file, which every run needs).
    static bool HoldsContent(const std::string& folder);
    /// The running executable's folder, or empty when the system does not say.
    static std::string ExecutableFolder();
};

} // namespace portolan
