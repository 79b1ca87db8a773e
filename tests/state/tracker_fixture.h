#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "state/game_status_tracker.h"
#include "support/headless_engine.h"
#include "support/temp_folder.h"

namespace portolan::testing_support {

/// A tracker on a root object, saving into a private folder and recording the sounds it asks for.
class TrackerTest : public portolan::testing::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        root = GameObject::Create("GameManager");
        tracker = root->AddComponent<GameStatusTracker>();
        tracker->SetDataFolder(folder.Path());
        tracker->SetSoundPlayer([this](SoundNames s) { sounds.push_back(s); });
    }
    void TearDown() override {
        DestroyImmediate(root);
        HeadlessEngineTest::TearDown();
    }

    /// A second tracker reading the same folder, as the next start of the game would.
    GameStatusTracker& Restart() {
        next = std::make_unique<GameStatusTracker>(folder.Path());
        next->LoadGameStatus();
        return *next;
    }

    TempFolder folder;
    GameObject* root = nullptr;
    GameStatusTracker* tracker = nullptr;
    std::unique_ptr<GameStatusTracker> next;
    std::vector<SoundNames> sounds;
};

} // namespace portolan::testing_support
