// portolan_seed_looks DATA_DIR SELECTED_SHIP
// Writes the save files of a player who owns three ships, each painted, lettered and flagged its
// own way, with SELECTED_SHIP selected. Then, under Xvfb:
//   portolan --data-dir DATA_DIR --start Interface:CustomizeInterface --frames 300 --screenshot harbor.png
//   portolan --data-dir DATA_DIR --start Game --frames 400 --screenshot sea.png
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/game_status_tracker.h"

using namespace portolan;

namespace {

struct Look {
    BoatName boat;
    CustomColor paint[5];
    const char* word;
    CustomColor lettering;
    FlagsEnum flag;
};

const Look kLooks[] = {
    {BoatName::Tanker_Ship_0,
     {{0.10f, 0.22f, 0.45f, 1},
      {0.55f, 0.08f, 0.08f, 1},
      {0.95f, 0.95f, 0.92f, 1},
      {0.9f, 0.75f, 0.1f, 1},
      {0.2f, 0.2f, 0.22f, 1}},
     "Aurora",
     {1, 0.85f, 0.2f, 1},
     FlagsEnum::Norway},
    {BoatName::Container_Ship_2,
     {{0.08f, 0.45f, 0.25f, 1},
      {0.15f, 0.15f, 0.15f, 1},
      {0.98f, 0.85f, 0.55f, 1},
      {0.8f, 0.2f, 0.1f, 1},
      {0.9f, 0.9f, 0.9f, 1}},
     "Meridian",
     {1, 1, 1, 1},
     FlagsEnum::Juventus},
    {BoatName::Cruise_Ship_2,
     {{0.95f, 0.95f, 0.97f, 1},
      {0.05f, 0.1f, 0.3f, 1},
      {0.6f, 0.8f, 0.95f, 1},
      {0.95f, 0.5f, 0.1f, 1},
      {0.1f, 0.3f, 0.6f, 1}},
     "Stella Maris",
     {0.05f, 0.15f, 0.45f, 1},
     FlagsEnum::Greece},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR SELECTED_SHIP\n", argv[0]);
        return 2;
    }
    auto selected = Parse<BoatName>(argv[2], true);
    if (!selected) {
        std::fprintf(stderr, "portolan_seed_looks: %s is not a ship\n", argv[2]);
        return 2;
    }
    Engine::Reset();
    auto* status = GameObject::Create("GameManager")->AddComponent<GameStatusTracker>();
    status->SetDataFolder(argv[1]);
    status->LoadGameStatus();
    for (const Look& look : kLooks) {
        UpgradeVisual visual;
        visual.bodyColor.assign(std::begin(look.paint), std::end(look.paint));
        TextBodyProperties text;
        text.word = look.word;
        text.colorWord = look.lettering;
        visual.textBody.push_back(text);
        visual.currentFlag = look.flag;
        visual.AddFlag(look.flag);
        if (!status->OwnedBoat(look.boat))
            status->BuyBoat(MyBoat(look.boat, visual, GameStatusTracker::maxFuel, GameStatusTracker::maxLife));
        status->SetSelectedBoat(look.boat);
        status->SetMyBoatVisualUpgrade(visual);
    }
    status->SetSelectedBoat(*selected);
    // A player past the first-run tutorial, so nothing covers the ship at sea.
    for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
        status->MarkAsSeen(ShowOneTime(i));
    status->SaveGameStatus(true);
    std::printf("portolan_seed_looks: three looks saved in %s, %s selected\n", argv[1], argv[2]);
    Engine::Reset();
    return 0;
}
