#pragma once
#include <string>

#include "state/saved_player_properties.h"

namespace portolan {

/// The text stored under "GameSave": the progress record's JSON as UTF-16 little-endian bytes,
/// scrambled as the save files are, in standard Base64. Right after a local save it is the
/// Base64 of the "Player" file's bytes.
class CloudSaveCodec {
public:
    static std::string Encode(const SavedPlayerProperties& record);
    /// Checks the whole copy before anything uses it: Base64, scrambling, UTF-16, JSON and every
    /// field. A copy whose values would need repairing is refused too (a local file is repaired;
    /// a copy meant to replace progress must be whole). False with the reason; `record` untouched.
    static bool Decode(const std::string& text, SavedPlayerProperties& record, std::string& error);
};

} // namespace portolan
