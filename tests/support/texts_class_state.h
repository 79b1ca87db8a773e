#pragma once
#include "localisation/text_loader_manager.h"
#include "support/headless_engine.h"

namespace portolan::testing {

// Screens take their texts from the shipped table; every test starts with it read and English chosen.
inline const bool kTextsClassState = ClassState::Register("texts", [] {
    TextLoaderManager::ReadXML(TextLoaderManager::kGameTable);
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::EN);
});

} // namespace portolan::testing
