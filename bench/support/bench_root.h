#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "core/game_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/game_status_tracker.h"

namespace portolan {

/// An empty engine on a throw-away save folder with the application root as the game has it,
/// without its title screen; the engine is emptied and the folder removed again at the end.
class BenchRoot {
public:
    explicit BenchRoot(const std::string& folderName) {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        folder_ = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder_);
        Application::SetPersistentDataPath(folder_.string());
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->showTitleScreen = false;
        Engine::RunFrame(1.0f / 60);
        status = manager->GameStatus();
    }
    ~BenchRoot() {
        Engine::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        Log::SetConsoleEnabled(true);
    }
    BenchRoot(const BenchRoot&) = delete;
    BenchRoot& operator=(const BenchRoot&) = delete;

    GameStatusTracker* status = nullptr;

private:
    std::filesystem::path folder_;
};

} // namespace portolan
