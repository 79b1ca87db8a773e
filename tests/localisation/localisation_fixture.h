/*
 * Shared base for the localisation tests: it resets the engine, the loaded rows and the current
 * language around each test, because the rows and the language are static state that would
 * otherwise carry over.
 */
#pragma once
#include <gtest/gtest.h>

#include "localisation/language_xml_manager.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace portolan::testing {

/// Each test starts with no table read and English selected, and leaves it that way.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        LanguageXMLManager::SavedItems.clear();
        TextLoaderManager::SetCurrentLanguage(SuportedLanguages::EN);
    }
    void TearDown() override {
        LanguageXMLManager::SavedItems.clear();
        TextLoaderManager::SetCurrentLanguage(SuportedLanguages::EN);
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }
    // Tests loop over this list to cover the languages, so one that is not listed here goes
    // unchecked by those loops.
    static constexpr SuportedLanguages kAllLanguages[] = {SuportedLanguages::EN, SuportedLanguages::FR,
                                                          SuportedLanguages::ES, SuportedLanguages::DE,
                                                          SuportedLanguages::IT, SuportedLanguages::PT};
};

} // namespace portolan::testing
