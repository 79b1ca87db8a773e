/*
 * Creates ownership records for ships and hands them to the player state. Awake registers BuyBoat
 * as the way the player state obtains a ship, and GrantAllBoats calls it for ships not yet owned.
 * BuyBoat reads the starting look from a model through NewLook, building a temporary one when the
 * caller has none, and then saves.
 */
#include "harbor/buy_boat_manager.h"

#include <string>

#include "common/player_state_lookup.h"
#include "harbor/boat_visual.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "state/game_status_tracker.h"
#include "state/my_boat.h"

namespace portolan {

// Looked up again for as long as the reference is empty, so the player state may appear after this
// component.
GameStatusTracker* BuyBoatManager::GameStatus() {
    if (!gameStatus) gameStatus = FindPlayerState();
    return gameStatus.Get();
}

void BuyBoatManager::Awake() {
    if (GameStatusTracker* status = GameStatus())
        status->SetBoatPurchaser([this](BoatName boat) { BuyBoat(boat, nullptr); });
}

UpgradeVisual BuyBoatManager::NewLook(const BoatVisual& visual) {
    UpgradeVisual look;
    if (visual.bodyColor)
        for (const auto& material : visual.bodyColor->sharedMaterials()) {
            // An empty slot becomes white instead of being skipped, so that colour i still belongs
            // to material slot i.
            const Color c = material ? material->GetColor("_Color") : Color::White();
            look.bodyColor.emplace_back(c.r, c.g, c.b, c.a);
        }
    for (const BodyTextComponents& group : visual.bodyTextComponents) {
        TextBodyProperties entry;
        entry.textPosition = group.textPosition;
        entry.word = kDefaultWord;
        // White as a colour of 0 ... 1; records written as bytes (255s) are still read as white.
        entry.colorWord = CustomColor(1, 1, 1, 1);
        look.textBody.push_back(entry);
    }
    look.currentFlag = FlagsEnum::Tolvek;
    look.ownedFlags = {FlagsEnum::Tolvek};
    return look;
}

void BuyBoatManager::BuyBoat(BoatName boatName, BoatVisual* boatVisual) {
    GameStatusTracker* status = GameStatus();
    if (!status) {
        Log::Error("BuyBoatManager: there is no player state to record " + std::string(ToString(boatName)) + " in.");
        return;
    }
    // Stays null when the caller passes a visual, which later tells whether there is a temporary
    // model to select and destroy.
    GameObject* model = nullptr;
    if (!boatVisual) {
        model = Resources::Instantiate("Boats/Graphics/" + std::string(ToString(boatName)));
        boatVisual = model ? model->GetComponent<BoatVisual>() : nullptr;
    }
    UpgradeVisual look;
    if (boatVisual) {
        look = NewLook(*boatVisual);
    } else {
        Log::Warning("BuyBoatManager: no model of " + std::string(ToString(boatName)) + "; it gets a plain look.");
        look.currentFlag = FlagsEnum::Tolvek;
        look.ownedFlags = {FlagsEnum::Tolvek};
    }
    status->BuyBoat(MyBoat(boatName, look, GameStatusTracker::maxFuel, GameStatusTracker::maxLife));
    // Selection depends on the model, not on its visual: if the model cannot be built, the ship is
    // recorded but the selection stays. The look has been read by now, so the model can go.
    if (model) {
        status->SetSelectedBoat(boatName);
        DestroyImmediate(model);
    }
    status->SaveGameStatus(false);
}

void BuyBoatManager::GrantAllBoats() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    // Each grant builds a model and saves separately; ships already owned keep their records.
    for (int i = 0; i < kEnumCount<BoatName>; ++i)
        if (!status->OwnedBoat(BoatName(i))) BuyBoat(BoatName(i), nullptr);
}

} // namespace portolan
