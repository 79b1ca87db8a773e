#include <cstdio>
#include <string>

#include "headless_driver.h"
#include "options.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

using namespace portolan;

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "portolan: %s\n", e.c_str());
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    }
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    Log::OpenFile(Application::PersistentDataPath() + "/portolan.log");
    if (options.seed) Random::InitState(*options.seed);

    if (options.headless) {
        Application::SetHasDisplay(false);
        RunHeadless(options.frames);
        Log::Info("Headless run finished after " + std::to_string(options.frames) + " frames.");
        return 0;
    }
    std::fprintf(stderr, "portolan: the windowed game is not available in this build; use --headless.\n");
    return 1;
}
