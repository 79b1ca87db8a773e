#pragma once
#include <functional>

#include "common/state_enums.h"

namespace portolan {

/// One-shot interface sounds of the screens (taps, popup open and close). The sound manager
/// installs its effect player here; until one is installed the sounds are skipped.
class UiSounds {
public:
    using Player = std::function<void(SoundNames)>;
    static void SetPlayer(Player player) { player_ = std::move(player); }
    static void Play(SoundNames sound) {
        if (player_) player_(sound);
    }

private:
    static inline Player player_;
};

} // namespace portolan
