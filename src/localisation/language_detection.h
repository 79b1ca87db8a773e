#pragma once
#include <string_view>

#include "common/state_enums.h"

namespace portolan {

/// The first language of a new player, from the device.
class LanguageDetection {
public:
    /// The system language mapped to the game's languages: French, Spanish, German, Italian and
    /// Portuguese are themselves; every other language is English.
    static SuportedLanguages GetDeviceLanguage();
    /// The same mapping for a system language name as the engine reports it ("German").
    static SuportedLanguages FromSystemLanguage(std::string_view systemLanguage);
};

} // namespace portolan
