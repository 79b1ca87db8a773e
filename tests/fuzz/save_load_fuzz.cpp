// libFuzzer entry: any bytes as a scrambled or plain save file of either record.
// Built only with clang (see CMakeLists.txt); run: portolan_fuzz_save_load -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/log.h"
#include "platform/services/save_package.h"
#include "state/saved_game_properties.h"
#include "state/saved_player_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        portolan::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    portolan::SavedPlayerProperties player;
    portolan::SavedGameProperties game;
    for (bool encrypted : {true, false}) {
        if (portolan::SavePackage::DecodeRecord(bytes, encrypted, player, error)) {
            // Whatever was read must write and read back to the same record.
            portolan::SavedPlayerProperties again;
            const auto written = portolan::SavePackage::EncodeRecord(player, true);
            if (!portolan::SavePackage::DecodeRecord(written, true, again, error)) __builtin_trap();
            if (!(again == player)) __builtin_trap();
        }
        portolan::SavePackage::DecodeRecord(bytes, encrypted, game, error);
    }
    return 0;
}
