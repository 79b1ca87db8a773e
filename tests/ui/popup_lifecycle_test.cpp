/*
 * Takes popups through opening, closing, replacement and the loss of their interface, and checks
 * which screen hears clicks and the back key at each stage. SetUp records the opened and closed
 * events by popup name and shows "TestInterface", so the tests start from one listening screen.
 * Requests go through loader->Load or simulated input, and RunUntil then advances frames until the
 * awaited state appears, because animations spread the work over time. Heard() and sounds gather
 * what the screens heard and what was played, so tests clear them before a step whose exact output
 * they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework_fixture.h"
#include "input/user_input_manager.h"
#include "platform/anim/animator.h"
#include "platform/ui/canvas_group.h"

using namespace portolan;
using namespace portolan::testing_support;

namespace {

// A null object or one without an Animator counts as not being in the state, so this can be polled
// from RunUntil.
bool InState(GameObject* go, const std::string& state) {
    auto* animator = go ? go->GetComponent<Animator>() : nullptr;
    return animator && animator->IsInState(state);
}

} // namespace

class PopupLifecycleTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Both handlers capture this and write to its vectors, so these events must not be raised
        // once the fixture is gone.
        AssetsLoaderManager::onPopupWasClosed.Subscribe([this](std::string name) { closed.push_back(name); });
        AssetsLoaderManager::onPopupWasOpened.Subscribe([this](std::string name) { opened.push_back(name); });
        screen = ShowInterface("TestInterface");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // screen without checking it again.
        ASSERT_NE(screen, nullptr);
    }
    /// Opens PopupA from the interface and waits until it hears clicks.
    TestPopup* OpenA() {
        loader->Load("PopupA", screen);
        TestPopup* a = nullptr;
        // The lookup is repeated on each poll because the popup may not exist yet, and the &&
        // keeps the flag from being read through null. After a failed wait the result can be null,
        // hence the ASSERT_NE in the callers.
        RunUntil([&] { return (a = PopupNamed("PopupA")) && a->buttonsAreEnabled; });
        return a;
    }
    TestInterface* screen = nullptr;
    std::vector<std::string> closed, opened;
};

TEST_F(PopupLifecycleTest, ParentedPopupTakesTheClicksOnlyBetweenItsAnimationsAndGivesThemBack) {
    loader->Load("PopupA", screen);
    // No frame runs between Load and these checks, so the interface is disabled, the opened event
    // raised and the current popup set within the call itself.
    EXPECT_FALSE(screen->buttonsAreEnabled) << "the interface goes quiet before the popup is in view";
    EXPECT_EQ(opened, (std::vector<std::string>{"PopupA"}));
    GameObject* a = AssetsLoaderManager::CurrentPopUp();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "PopupA");
    EXPECT_FALSE(a->GetComponent<CanvasGroup>()->interactable);

    // While "StartAnimation" plays, the popup is not listening either.
    ASSERT_TRUE(RunUntil([&] { return InState(a, "StartAnimation"); }));
    // The click event is raised directly, so the empty Heard() shows that neither the popup nor
    // the interface passes a click on during the opening animation.
    UserInputManager::TriggerButtonClickEvent(GameObject::Find("CloseButton"), -1);
    EXPECT_TRUE(Heard().empty());
    GameObject* bg = GameObject::Find("PopupBg");
    ASSERT_NE(bg, nullptr) << "the dimming background is made on the first frame";
    EXPECT_EQ(bg->transform().GetSiblingIndex() + 1, a->transform().GetSiblingIndex()) << "directly beneath";

    auto* popup = a->GetComponent<TestPopup>();
    ASSERT_TRUE(RunUntil([&] { return popup->buttonsAreEnabled; }));
    EXPECT_FALSE(InState(a, "StartAnimation"));
    EXPECT_TRUE(a->GetComponent<CanvasGroup>()->interactable);
    // The extra frames let the background's alpha settle at 0.7 before it is compared.
    Frames(30);
    EXPECT_NEAR(bg->GetComponent<CanvasGroup>()->alpha, 0.7f, 1e-4f);

    popup->ClosePopup(true);
    // From here until the popup is destroyed neither screen listens, so a click cannot reach the
    // interface in the middle of the closing animation.
    EXPECT_FALSE(popup->buttonsAreEnabled);
    EXPECT_FALSE(screen->buttonsAreEnabled) << "nothing is handed back until the closing animation ends";
    // The raw pointers a, bg and popup dangle once the closing ends. A Ref tests false when its
    // object is destroyed, so only these two may be used after the wait.
    Ref<GameObject> aRef(a), bgRef(bg);
    ASSERT_TRUE(RunUntil([&] { return !aRef; }));
    EXPECT_FALSE(bgRef);
    EXPECT_EQ(closed, (std::vector<std::string>{"PopupA"}));
    EXPECT_TRUE(screen->buttonsAreEnabled);
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
    // Single sounds are counted instead of comparing the whole list, so other sounds do not
    // matter, but a repeated open or close does.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundNames::PopupOpen), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundNames::PopupClose), 1);
}

TEST_F(PopupLifecycleTest, PointerClicksReachOnlyTheFrontmostScreen) {
    ClickOn("CornerButton");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInterface:CornerButton"}));
    ClickOn("OpenButton");
    TestPopup* a = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (a = PopupNamed("PopupA")) && a->buttonsAreEnabled; }));
    // Drops what was heard on the way here, so the next check sees the click on the covered button
    // alone.
    Heard().clear();

    // The interface's button is still on screen under the dimming background.
    ClickOn("CornerButton");
    EXPECT_TRUE(Heard().empty()) << "a click on the covered interface reaches nobody";
    ClickOn("CloseButton");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"PopupA:CloseButton"}));
    ASSERT_TRUE(RunUntil([&] { return screen->buttonsAreEnabled; }));
    // "PopupA:CloseButton" is still in the list and would spoil the exact comparison below.
    Heard().clear();
    ClickOn("CornerButton");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInterface:CornerButton"}));
}

// Goes from A to B, back to A through "ParentPopup", and then out to the interface. previosPopup
// holds the names to return to: {"PopupA"} while B replaces A, and empty after the step back. With
// nothing left to return to, the next "ParentPopup" closes the popup and enables the interface.
TEST_F(PopupLifecycleTest, ReplacementChainAndParentPopupWalkTheHistory) {
    TestPopup* a = OpenA();
    ASSERT_NE(a, nullptr);
    opened.clear();
    Ref<GameObject> aRef(&a->gameObject());

    loader->Load("PopupB", nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"PopupA"})) << "raised at the request, with the closing popup";
    EXPECT_EQ(AssetsLoaderManager::previosPopup, (std::vector<std::string>{"PopupA"}));
    EXPECT_EQ(PopupNamed("PopupB"), nullptr) << "B waits for A's closing animation";
    ASSERT_TRUE(RunUntil([&] { return PopupNamed("PopupB") != nullptr; }));
    // When B first appears, A may still exist but be marked for destruction, so either an empty
    // Ref or a pending destroy counts as gone.
    EXPECT_FALSE(aRef.Get() && !aRef->IsDestroyPending());
    TestPopup* b = PopupNamed("PopupB");
    EXPECT_EQ(b->parent.Get(), screen) << "the replacing popup inherits the parent";
    ASSERT_TRUE(RunUntil([&] { return b->buttonsAreEnabled; }));
    EXPECT_FALSE(screen->buttonsAreEnabled) << "the interface stays disabled through the chain";
    // Being replaced raises no closed event. One comes only when the chain ends, and it names just
    // the popup open at that point.
    EXPECT_TRUE(closed.empty());

    // "ParentPopup" acts as a request to go back rather than as the name of a popup. The name is
    // taken from the history at once, before a frame has run.
    loader->Load("ParentPopup", nullptr);
    EXPECT_TRUE(AssetsLoaderManager::previosPopup.empty());
    // A is looked up by name again because this is a new object; the pointer a belongs to the one
    // destroyed when B came.
    ASSERT_TRUE(RunUntil([&] { return PopupNamed("PopupA") && PopupNamed("PopupA")->buttonsAreEnabled; }));
    EXPECT_EQ(PopupNamed("PopupB"), nullptr);
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp()->name(), "PopupA");

    LogCapture log;
    loader->Load("ParentPopup", nullptr);
    ASSERT_TRUE(RunUntil([&] { return screen->buttonsAreEnabled; }));
    EXPECT_EQ(log.Count("ParentPopup is not a parent popup -> Close Popup and eneble interface"), 1);
    EXPECT_EQ(PopupNamed("PopupA"), nullptr);
    EXPECT_EQ(closed, (std::vector<std::string>{"PopupA"}));
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
}

TEST_F(PopupLifecycleTest, BackKeyClosesThePopupOnceAndActsOncePerInterface) {
    TestPopup* a = OpenA();
    ASSERT_NE(a, nullptr);
    // Both presses come before a frame runs, so the second meets a popup that is already closing
    // and must add neither a closed event nor a sound.
    UserInputManager::TriggerBackButtonPressedEvent();
    UserInputManager::TriggerBackButtonPressedEvent();
    EXPECT_TRUE(a->backButtonPressed);
    ASSERT_TRUE(RunUntil([&] { return screen->buttonsAreEnabled; }));
    EXPECT_EQ(closed, (std::vector<std::string>{"PopupA"})) << "closed once";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundNames::PopupClose), 1);
    EXPECT_TRUE(Heard().empty()) << "the disabled interface did not hear the back key";

    // The interface now hears the key, but two presses leave a single entry: it acts on the first
    // and ignores the second.
    UserInputManager::TriggerBackButtonPressedEvent();
    UserInputManager::TriggerBackButtonPressedEvent();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInterface:back"}));
}

TEST_F(PopupLifecycleTest, UnknownButtonOnlyPlaysTheTapSound) {
    GameObject* stray = GameObject::Create("NobodysButton");
    sounds.clear();
    UserInputManager::TriggerButtonClickEvent(stray, 3);
    EXPECT_EQ(sounds, (std::vector<SoundNames>{SoundNames::ButtonGenericTap}));
    // The interface is still told of the click. As the name leads nowhere, no popup opens and the
    // current interface stays.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInterface:NobodysButton"}));
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
    EXPECT_EQ(loader->GetCurrentInterface(), &screen->gameObject());
}

TEST_F(PopupLifecycleTest, ReplacingTheInterfaceDestroysTheOpenPopupWithoutClosingEvent) {
    TestPopup* a = OpenA();
    ASSERT_NE(a, nullptr);
    // Seeded by hand, so that the empty history at the end shows that replacing the interface
    // clears it.
    AssetsLoaderManager::previosPopup = {"Something"};
    Ref<GameObject> aRef(&a->gameObject());
    Ref<GameObject> oldScreen(&screen->gameObject());

    loader->Load("StillInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
    TestInterface* still = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        // The current interface changes during the swap, so it is read again on each poll. The old
        // one carries a TestInterface too; the oldScreen check below confirms that the wait ended
        // on the new one.
        GameObject* current = loader->GetCurrentInterface();
        still = current ? current->GetComponent<TestInterface>() : nullptr;
        return still && still->buttonsAreEnabled;
    }));
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(oldScreen);
    EXPECT_EQ(GameObject::Find("PopupBg"), nullptr) << "the background goes with its popup";
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(AssetsLoaderManager::previosPopup.empty());
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
    EXPECT_EQ(still->gameObject().transform().GetSiblingIndex(), 0) << "beneath the canvas's other children";
}

TEST_F(PopupLifecycleTest, MissingTemplatesAreLoggedAndLeaveTheScreensAlone) {
    LogCapture log;
    loader->Load("NoSuchInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
    loader->Load("NoSuchPopup", screen);
    loader->Load("NoSuchScene", LoadingType::Scene, InterfaceLoadingType::UseLoadingScreen);
    // Failed requests give no state to wait for, so a fixed run of frames gives late effects time
    // to show.
    Frames(60);
    EXPECT_TRUE(log.Contains("Interfaces/NoSuchInterface"));
    EXPECT_TRUE(log.Contains("Popups/NoSuchPopup"));
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    EXPECT_EQ(loader->GetCurrentInterface(), &screen->gameObject());
    EXPECT_TRUE(screen->buttonsAreEnabled);
    EXPECT_EQ(GameObject::Find("LoadingPrefab"), nullptr);
    EXPECT_TRUE(opened.empty());
}
