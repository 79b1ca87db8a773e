/*
 * Drives the cloud save popups as a player would, with injected clicks and typing, and checks the
 * texts they show and the coins they change. A test opens the cloud popup over a test interface,
 * then runs frames until the next popup is ready before touching it. One path has no server and
 * ends in a failed login; the other registers an account, saves, changes the coins and loads the
 * saved amount back.
 */
#include <gtest/gtest.h>

#include "online_fixture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/cloud/cloud_popup.h"
#include "ui/cloud/login_popup.h"
#include "ui/cloud/save_load_cloud_popup.h"
#include "ui/my_button.h"

namespace portolan::testing {
namespace {
using testing_support::TestInterface;

class CloudPopupsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        RegisterCloudPopups();
    }
    // Finds a popup that can be used now: one about to be destroyed or with its buttons disabled
    // is passed over, so a popup that is closing is not mistaken for the next one.
    template <class T> static T* Open() {
        for (T* popup : FindObjectsOfType<T>())
            if (!popup->IsDestroyPending() && popup->buttonsAreEnabled) return popup;
        return nullptr;
    }
    // Returns null if no usable popup appears within the limit, so callers assert on the result
    // before using it.
    template <class T> T* WaitFor() {
        T* found = nullptr;
        FramesUntil([&] { return (found = Open<T>()) != nullptr; }, 10);
        return found;
    }
    static std::string TextOf(const Ref<Text>& text) { return text ? text->text() : "<none>"; }
    // A failed ASSERT leaves only this helper, not the test; the caller's check on WaitFor then
    // stops it.
    void OpenCloudPopup() {
        TestInterface* title = ShowInterface("TestInterface");
        ASSERT_NE(title, nullptr);
        loader->Load("CloudPopup", title);
    }
};

TEST_F(CloudPopupsTest, WithoutAServerASaveEndsAsAFailedLoginThatCanBeClosed) {
    UseClient("");
    OpenCloudPopup();
    CloudPopup* menu = WaitFor<CloudPopup>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TextOf(menu->titleText), "CLOUD SAVE GAME");
    EXPECT_EQ(TextOf(menu->saveGameText), "SAVE GAME");
    EXPECT_EQ(TextOf(menu->loadGameText), "LOAD GAME");
    EXPECT_EQ(TextOf(menu->loginText), "LOG IN/REGISTER");
    ClickOn("SaveGameButton");
    SaveLoadCloudPopup* progress = WaitFor<SaveLoadCloudPopup>();
    ASSERT_NE(progress, nullptr);
    // The title follows the event (the login), not the button that opened the popup.
    EXPECT_EQ(TextOf(progress->titlePopup), "LOG IN");
    EXPECT_EQ(TextOf(progress->stateText), "FAILED");
    EXPECT_EQ(TextOf(progress->detailText), "NO CLOUD SERVER IS SET");
    EXPECT_TRUE(progress->closeButton->IsInteractable());
    ClickOn("CloseButton");
    EXPECT_TRUE(FramesUntil([&] { return !Open<SaveLoadCloudPopup>() && !AssetsLoaderManager::CurrentPopUp(); }, 5));
}

TEST_F(CloudPopupsTest, ASaveThatNeedsALoginGoesThroughTheLoginPopupAndALoadAsksFirst) {
    StartServer();
    UseClient(server->url());
    // The amount the cloud copy will hold; the load at the end must bring it back.
    status->savedPlayerProperties.totalCoins = 2024;
    OpenCloudPopup();
    ASSERT_NE(WaitFor<CloudPopup>(), nullptr);
    ClickOn("SaveGameButton");

    // No session yet: the login takes the progress popup's place.
    LoginPopup* login = WaitFor<LoginPopup>();
    ASSERT_NE(login, nullptr);
    // The name field has the focus from the start, so the first text is typed without a click.
    ASSERT_TRUE(login->nameField->isFocused());
    ui.InjectText("Himilco");
    ClickOn("PasswordField");
    ui.InjectText("gadir-450");
    EXPECT_EQ(login->passwordField->text(), "gadir-450");
    // The field keeps the real text while its visible component shows one asterisk per character,
    // nine here.
    EXPECT_EQ(login->passwordField->textComponent()->text(), "*********");
    ClickOn("RegisterButton");

    // Back in the progress popup once the account exists, with the save done.
    SaveLoadCloudPopup* progress = nullptr;
    // The popup is looked up again on every pass, so no pointer to an instance that has since
    // closed is used.
    ASSERT_TRUE(FramesUntil([&] {
        progress = Open<SaveLoadCloudPopup>();
        return progress && TextOf(progress->stateText) == "SUCCESSFUL";
    })) << TextOf(progress ? progress->stateText : Ref<Text>());
    EXPECT_EQ(TextOf(progress->titlePopup), "SAVE GAME");
    ClickOn("CloseButton");
    ASSERT_TRUE(FramesUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); }, 5));

    // The load asks before it replaces anything.
    status->savedPlayerProperties.totalCoins = 5;
    loader->Load("CloudPopup", FindObjectOfType<TestInterface>());
    ASSERT_NE(WaitFor<CloudPopup>(), nullptr);
    ClickOn("LoadGameButton");
    // The visible yes button marks the moment the question is being asked.
    ASSERT_TRUE(FramesUntil([&] {
        progress = Open<SaveLoadCloudPopup>();
        return progress && progress->yesButton->gameObject().activeSelf();
    }));
    EXPECT_EQ(TextOf(progress->detailText), "REPLACE THE PROGRESS ON THIS COMPUTER WITH THE CLOUD COPY?");
    // While the question is open the popup cannot be closed and the balance is still 5.
    EXPECT_FALSE(progress->closeButton->IsInteractable());
    EXPECT_EQ(status->TotalCoins(), 5);
    ClickOn("YesButton");
    // No FramesUntil here: the load must be complete by the time ClickOn returns.
    EXPECT_EQ(TextOf(progress->stateText), "SUCCESSFUL");
    EXPECT_EQ(status->TotalCoins(), 2024);
    EXPECT_FALSE(progress->yesButton->gameObject().activeSelf());
}

} // namespace
} // namespace portolan::testing
