/*
 * Runs the title menu, whose main buttons depend on whether the tracker reports a save. Start
 * prepares the harbor view, the texts and the sounds; SetTexts runs again after a popup closes, so
 * buttons and captions follow what was changed there. Clicks lead by object name to a popup, to
 * sharing, to the exit or to the game scene. A new game takes two static steps in a fixed order:
 * StartNewGame resets and saves the record, then ChooseHomePort opens the map or sails at once.
 */
#include "ui/front/title_screen_interface.h"

#include "audio/boat_sounds.h"
#include "audio/sound_loader_manager.h"
#include "localisation/text_loader_manager.h"
#include "online/share_reward.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_end_root.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/i_harbor_stage.h"
#include "ui/my_button.h"
#include "ui/screen_root.h"
#include "ui/screen_templates.h"
#include "ui/settings/settings_manager.h"
#include "ui/ui_sounds.h"

namespace portolan {

namespace {

// Both New game buttons take their caption from here, so they read the same.
std::string NewGameLabel() {
    return TextLoaderManager::GetText(TextIds::New) + " " + TextLoaderManager::GetText(TextIds::Game);
}

// Tests that the popup's template is registered before asking the loader for it. Callers may have
// disabled their buttons already, so when the template is absent the parent gets them back;
// otherwise the menu would stay locked with no popup to close.
void LoadPopup(AssetsLoaderManager* loader, PopupNames popup, GenericInterfaceController* parent) {
    const std::string name(ToString(popup));
    if (!Resources::HasTemplate(std::string(AssetsLoaderManager::kPopupsPath) + name)) {
        Log::Warning("Title: this build has no " + name + "; the button does nothing.");
        if (parent) parent->EnableButtons();
        return;
    }
    if (loader) loader->Load(name, parent);
}

} // namespace

void TitleScreenInterface::Start() {
    if (IHarborStage* stage = IHarborStage::Current()) {
        stage->ShowHarbor(true);
        stage->ShowBoat(BoatName::Tanker_Ship_0, true);
    } else {
        Log::Info("Title: no harbor stage is loaded; the title shows over the bare scene.");
    }
    SetTexts();
    SoundLoaderManager::FadeInHarborLoop();
    // A sound component that is already set is reused, so a second one is not added to the object.
    if (!seagullSound) seagullSound = gameObject().AddComponent<SeagullSound>();
    seagullSound->SetAllowSound(true);
    SettingsManager* settings = FindObjectOfType<SettingsManager>(true);
    if (settings && settings->autoSet) {
        // The delayed call may come after the settings object is gone. The Ref can be tested at
        // that moment, where a captured raw pointer would dangle.
        Ref<SettingsManager> measured = settings;
        Invoke(
            [measured] {
                if (measured) measured->StartFrameRateMeasure();
            },
            kFrameRateMeasureDelay, "StartFrameRateMeasure");
    }
}

void TitleScreenInterface::SetTexts() {
    GameStatusTracker* status = GameStatus();
    // No tracker counts as no save, which leaves New game as the way in.
    const bool hasSave = status && status->HasSave();
    // With a save, Continue takes the upper place and New game the lower one. Without a save, the
    // upper New game button stands where Continue would be and the other two are hidden.
    if (continueButton) continueButton->SetActive(hasSave);
    if (newGameDownButton) newGameDownButton->SetActive(hasSave);
    if (newGameUpButton) newGameUpButton->SetActive(!hasSave);
    if (continueText) continueText->SetText(TextLoaderManager::GetText(TextIds::Continue));
    if (newGameUpText) newGameUpText->SetText(NewGameLabel());
    if (newGameDownText) newGameDownText->SetText(NewGameLabel());
}

void TitleScreenInterface::PopupWasClosed(std::string name) {
    // The name is moved into the base call, so it must not be read after this line.
    GenericInterfaceController::PopupWasClosed(std::move(name));
    IHarborStage* stage = IHarborStage::Current();
    SettingsManager* settings = FindObjectOfType<SettingsManager>(true);
    // Done after any popup, whichever one closed, so a quality level changed in the settings
    // reaches the harbor scene.
    if (stage && settings) stage->RefreshScene(settings->GetQualityLevel());
    SetTexts();
}

void TitleScreenInterface::PerformClickActions(GameObject* button, int id) {
    GenericInterfaceController::PerformClickActions(button, id);
    if (!button) return;
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    if (name == "ContinueButton") {
        UiSounds::Play(SoundNames::PlayButton);
        // Keeps a second tap from starting another load while the first is under way.
        DisableButtons();
        GoToSea();
    } else if (name == "NewGameButton") {
        UiSounds::Play(SoundNames::PlayButton);
        DisableButtons();
        GameStatusTracker* status = GameStatus();
        // With a save there is progress to lose, so NewGamePopup asks first and does the reset
        // itself after Yes. Without one, both steps run right here.
        if (status && status->HasSave()) {
            LoadPopup(loader, PopupNames::NewGamePopup, this);
        } else {
            if (status) StartNewGame(*status);
            ChooseHomePort(this);
        }
    } else if (name == "SettingsButton") {
        UiSounds::Play(SoundNames::ButtonGenericTap);
        DisableButtons();
        LoadPopup(loader, PopupNames::SettingsPopup, this);
    } else if (name == "CloudSaveButton") {
        UiSounds::Play(SoundNames::ButtonGenericTap);
        DisableButtons();
        LoadPopup(loader, PopupNames::CloudPopup, this);
    } else if (name == "AboutButton") {
        UiSounds::Play(SoundNames::ButtonGenericTap);
        LoadPopup(loader, PopupNames::AboutPopup, this);
    } else if (name == "FacebookButton") {
        UiSounds::Play(SoundNames::ButtonGenericTap);
        IFrontEndRoot* root = IFrontEndRoot::Find();
        if (!root) return;
        // The answer to the share may come after the tracker is gone, so the callback holds a Ref
        // and tests it. It does not capture `this`, since ShareReward is static, and so does not
        // depend on the title screen still being there.
        Ref<GameStatusTracker> status = GameStatus();
        root->Share([status](bool confirmed) {
            if (status) ShareReward(*status.Get(), confirmed);
        });
    } else if (name == "ExitButton") {
        if (ADManager* ads = ADManager::Instance()) ads->ExitGame();
    }
}

// Loads the game scene together with its in-game interface behind the loading screen. The record
// is left as it is, unlike on the New game path.
void TitleScreenInterface::GoToSea() {
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(SceneNames::Game)), std::string(ToString(GUIInterfaceNames::InGameInterface)),
                     InterfaceLoadingType::UseLoadingScreen);
}

// The order matters. Clearing comes first so that it cannot wipe the boats granted next, the ship
// is selected after the grant, and the save comes last so that it stores the finished state.
void TitleScreenInterface::StartNewGame(GameStatusTracker& status) {
    status.ClearProgress();
    if (IFrontEndRoot* root = IFrontEndRoot::Find()) root->GrantAllBoats();
    // Granting walks the whole catalogue; the voyage starts in the default ship all the same.
    status.SetSelectedBoat(status.defaultBoat);
    status.currentLoadingOption = LoadGameOptions::NewGame;
    status.SaveGameStatus(true);
    Log::Info("Title: new game, " + std::to_string(status.GetMyOwnedBoatNumber()) + " ships owned");
}

// Static, so that NewGamePopup can call it without a title screen; the loader therefore comes from
// the screen root. With no root or no loader it returns without loading anything. `parent` may be
// null and is passed on to the map only.
void TitleScreenInterface::ChooseHomePort(GenericInterfaceController* parent) {
    AssetsLoaderManager* loader = nullptr;
    if (IScreenRoot* root = IScreenRoot::Find()) loader = root->AssetsLoader();
    if (!loader) return;
    const std::string map(ToString(PopupNames::MapPopup));
    // The map is optional. When its template is not registered, the code below loads the same
    // scene and interface as GoToSea.
    if (Resources::HasTemplate(std::string(AssetsLoaderManager::kPopupsPath) + map)) {
        loader->Load(map, parent);
        return;
    }
    Log::Info("Title: no home-port map in this build; sailing from the default port.");
    loader->Load(std::string(ToString(SceneNames::Game)), std::string(ToString(GUIInterfaceNames::InGameInterface)),
                 InterfaceLoadingType::UseLoadingScreen);
}

// The reward is granted only for a confirmed share. This method has the same name as a type in the
// namespace, so the plain name would mean the method here; the leading :: in the call below
// reaches the type.
void TitleScreenInterface::ShareReward(GameStatusTracker& status, bool confirmed) {
    if (!confirmed) {
        Log::Info("Title: the share was not confirmed; no reward.");
        return;
    }
    ::portolan::ShareReward::Grant(status);
}

void TitleScreenInterface::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kInterfacesPath) +
            std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
        [](GameObject& root) {
            ScreenTemplates::SetupInterfaceRoot(root);
            auto* title = root.AddComponent<TitleScreenInterface>();
            FrontWidgets::Heading(root, "PORTOLAN", {0, -110});

            // The big buttons: the upper place holds Continue (with a save)
            // or New game (without); the lower place New game with a save. Both stay below the berth.
            const Vector2 upper{0, -215}, lower{0, -365};
            // Continue and the first New game button share this position, and SetTexts keeps just
            // one of them active.
            MyButton* cont = FrontWidgets::MainButton(root, "ContinueButton", upper, HudIcons::CaretRight);
            title->continueButton = &cont->gameObject();
            title->continueText = FrontWidgets::LabelOf(*cont);
            // Both New game buttons have the same object name, so one branch of
            // PerformClickActions serves them. They are told apart only through the fields stored
            // here.
            MyButton* up = FrontWidgets::MainButton(root, "NewGameButton", upper, HudIcons::Ship);
            title->newGameUpButton = &up->gameObject();
            title->newGameUpText = FrontWidgets::LabelOf(*up);
            MyButton* down = FrontWidgets::MainButton(root, "NewGameButton", lower, HudIcons::Ship);
            title->newGameDownButton = &down->gameObject();
            title->newGameDownText = FrontWidgets::LabelOf(*down);

            // A row of round buttons along the bottom; leaving sits apart.
            const float y = 110;
            // The buttons step by 150 from the left corner: 110, 260, 410, 560. Their names must
            // match those compared in PerformClickActions.
            FrontWidgets::RoundButton(root, "SettingsButton", {0, 0}, {110, y}, FrontWidgets::kGear);
            FrontWidgets::RoundButton(root, "CloudSaveButton", {0, 0}, {260, y}, FrontWidgets::kCloud);
            FrontWidgets::RoundButton(root, "AboutButton", {0, 0}, {410, y}, FrontWidgets::kInfo);
            FrontWidgets::RoundButton(root, "FacebookButton", {0, 0}, {560, y}, HudIcons::Share);
            // Anchored to the right corner, so -110 mirrors the first button's distance from the
            // left edge at any screen width.
            FrontWidgets::RoundButton(root, "ExitButton", {1, 0}, {-110, y}, FrontWidgets::kPower);
        });
}

} // namespace portolan
