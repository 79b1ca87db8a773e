/*
 * Builds one screen and two popups from code and answers their buttons. RegisterTemplates files a
 * builder for each under a path, and the click handlers ask the assets loader for the same names
 * without the path prefix. Clicks are told apart by the button's object name, so the strings in
 * the builders and in the handlers must match. After a video, the popup is called back by method
 * name and updates its reward label.
 */
#include "ui/framework_sample.h"

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

const Color kInk(0.12f, 0.14f, 0.2f, 1);

// The paired buttons sit at x -215 and 215 and are 380 wide, so they span -405 to -25 and 25 to
// 405: a gap of 50, inside the 900 wide root.
void BuildPopup(GameObject& root, const std::string& title, bool first) {
    ScreenTemplates::SetupPopupRoot(root, {900, 560});
    ScreenTemplates::AddLabel(root, "Title", {0.5f, 1}, {0, -70}, {800, 80}, title, 54, kInk);
    ScreenTemplates::AddLabel(root, "RewardText", {0.5f, 0.5f}, {0, 60}, {800, 60}, "NO REWARD YET", 34, kInk);
    if (first) {
        ScreenTemplates::AddButton(root, "NextPopupButton", {0.5f, 0}, {-215, 200}, {380, 90}, "NEXT POPUP");
        ScreenTemplates::AddButton(root, "WatchVideoButton", {0.5f, 0}, {215, 200}, {380, 90}, "WATCH VIDEO");
    } else {
        ScreenTemplates::AddButton(root, "BackButton", {0.5f, 0}, {0, 200}, {380, 90}, "BACK");
    }
    ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {0, 80}, {380, 90}, "CLOSE",
                               Color(0.62f, 0.2f, 0.16f, 1));
    // Both popups get this same component, so its one click handler has to know the buttons of
    // either.
    root.AddComponent<FrameworkSamplePopup>();
}

} // namespace

void FrameworkSample::RegisterTemplates() {
    Resources::RegisterTemplate(std::string("Interfaces/") + kInterface, [](GameObject& root) {
        ScreenTemplates::SetupInterfaceRoot(root);
        auto* backdrop = root.AddComponent<Image>();
        backdrop->color = Color(0.2f, 0.42f, 0.58f, 1);
        ScreenTemplates::AddLabel(root, "Heading", {0.5f, 1}, {0, -160}, {1600, 140}, "PORTOLAN", 110,
                                  Color(0.96f, 0.92f, 0.8f, 1));
        ScreenTemplates::AddButton(root, "OpenPopupButton", {0.5f, 0.5f}, {0, -80}, {520, 120}, "OPEN POPUP");
        ScreenTemplates::AddButton(root, "ReloadButton", {0.5f, 0.5f}, {0, -240}, {520, 120}, "RELOAD SCREEN",
                                   Color(0.2f, 0.3f, 0.4f, 1));
        root.AddComponent<FrameworkSampleInterface>();
    });
    Resources::RegisterTemplate(std::string("Popups/") + kPopup,
                                [](GameObject& root) { BuildPopup(root, "FIRST POPUP", true); });
    Resources::RegisterTemplate(std::string("Popups/") + kNextPopup,
                                [](GameObject& root) { BuildPopup(root, "NEXT POPUP", false); });
}

void FrameworkSampleInterface::PerformClickActions(GameObject* button, int id) {
    GenericInterfaceController::PerformClickActions(button, id);
    AssetsLoaderManager* loader = AssetsLoader();
    // Leaves before DisableButtons, so a missing loader cannot leave the screen with its buttons
    // switched off.
    if (!loader) return;
    if (button->name() == "OpenPopupButton") loader->Load(FrameworkSample::kPopup, this);
    if (button->name() == "ReloadButton") {
        // No second click while the change runs.
        DisableButtons();
        loader->Load(FrameworkSample::kInterface, LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
    }
}

void FrameworkSamplePopup::Awake() {
    GenericPopup::Awake();
    // The name must equal the last argument of ShowVideo below; it is matched as text, so the
    // compiler cannot catch a difference.
    RegisterMethod("VideoWatched", [this](const std::any&) { VideoWatched(); });
}

void FrameworkSamplePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    if (name == "CloseButton") ClosePopup(true);
    if (name == "NextPopupButton" && loader) loader->Load(FrameworkSample::kNextPopup, nullptr);
    if (name == "BackButton" && loader) loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
    if (name == "WatchVideoButton")
        if (ADManager* ads = ADManager::Instance()) ads->ShowVideo("SampleReward", gameObject().name(), "VideoWatched");
}

void FrameworkSamplePopup::VideoWatched() {
    // Counts even when the label is missing. The count lives in this component, so a newly built
    // popup starts at 0 again and its first reward turns "NO REWARD YET" into "REWARDS: 1".
    ++rewards;
    if (Transform* t = transform().Find("RewardText"))
        if (auto* text = t->gameObject().GetComponent<Text>()) text->SetText("REWARDS: " + std::to_string(rewards));
}

} // namespace portolan
