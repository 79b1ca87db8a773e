/*
 * Checks which control receives a pointer and which events it gets when controls overlap, are
 * switched off, sit in groups or lie in a scrolling list. Tests call PointerDown, PointerMove and
 * PointerUp directly with a pointer id, -1 for the mouse and other numbers for fingers, and
 * compare event logs or click counters. The control that takes the press stays tied to that
 * pointer until the release, and a click needs both to happen on it without a drag between. Tests
 * about fades or destroyed objects also advance engine frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class PointerTest : public UiTest {};

TEST_F(PointerTest, ButtonEventsCarryMinusOneForTheMouseAndFingerIdsForTouches) {
    Canvas* canvas = MakeCanvas();
    Button* left = MakeButton("TurnLeft", *canvas, {100, 100});
    Button* right = MakeButton("TurnRight", *canvas, {300, 100});
    ButtonLog log;
    log.Attach(*left, "L.");
    log.Attach(*right, "R.");

    Tap(-1, {100, 100});
    EXPECT_EQ(log.events, (std::vector<std::string>{"L.down:-1", "L.up:-1", "L.click:-1"}));

    // Two fingers at once, lifted in the other order.
    log.events.clear();
    // Both points are a little off the button centres. Each finger keeps its own pressed button,
    // so lifting 7 leaves the press of 3 alone.
    ui.PointerDown(3, {90, 110});
    ui.PointerDown(7, {310, 90});
    ui.PointerUp(7, {310, 90});
    ui.PointerUp(3, {90, 110});
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"L.down:3", "R.down:7", "R.up:7", "R.click:7", "L.up:3", "L.click:3"}));

    // Released off the button: up but no click.
    log.events.clear();
    ui.PointerDown(2, {100, 100});
    ui.PointerUp(2, {600, 600});
    EXPECT_EQ(log.events, (std::vector<std::string>{"L.down:2", "L.up:2"}));

    // Pressed on one button, released on the other: neither clicks.
    log.events.clear();
    ui.PointerDown(-1, {100, 100});
    // The up goes to the button that took the press, not to the one under the pointer. The right
    // button logs nothing, as no press began there.
    ui.PointerUp(-1, {300, 100});
    EXPECT_EQ(log.events, (std::vector<std::string>{"L.down:-1", "L.up:-1"}));
}

TEST_F(PointerTest, TheFrontmostTargetTakesThePointer) {
    Canvas* back = MakeCanvas("Back", 5);
    Canvas* front = MakeCanvas("Front", 10);
    Button* underneath = MakeButton("Underneath", *back, {200, 200});
    Button* first = MakeButton("First", *front, {200, 200});
    // The three buttons share one spot, so the order of canvases and siblings alone decides who is
    // hit.
    Button* second = MakeButton("Second", *front, {200, 200}); // later sibling: on top of First
    ButtonLog log;
    log.Attach(*underneath, "U.");
    log.Attach(*first, "F.");
    log.Attach(*second, "S.");

    Tap(-1, {200, 200});
    // The exact list also shows that the two covered buttons receive nothing, not even a down.
    EXPECT_EQ(log.events, (std::vector<std::string>{"S.down:-1", "S.up:-1", "S.click:-1"}));

    // Moving First to the end of the sibling list brings it to the front.
    log.events.clear();
    first->transform().SetAsLastSibling();
    Tap(-1, {200, 200});
    EXPECT_EQ(log.events, (std::vector<std::string>{"F.down:-1", "F.up:-1", "F.click:-1"}));

    // A higher sorting order wins over creation order.
    log.events.clear();
    back->SetSortingOrder(20);
    Tap(-1, {200, 200});
    EXPECT_EQ(log.events, (std::vector<std::string>{"U.down:-1", "U.up:-1", "U.click:-1"}));
}

TEST_F(PointerTest, ControlsInFrontPassOrBlockThePointerLikeTheirState) {
    // A front button over a back button; each case changes the front one and says who clicks.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Button& front);
        const char* clicked; // "front", "back" or "none"
    } cases[] = {
        {"plain", [](Button&) {}, "front"},
        {"not interactable still blocks", [](Button& b) { b.SetInteractable(false); }, "none"},
        {"disabled button still blocks with its image", [](Button& b) { b.SetEnabled(false); }, "none"},
        {"inactive object passes", [](Button& b) { b.gameObject().SetActive(false); }, "back"},
        {"image not a raycast target passes",
         [](Button& b) { b.gameObject().GetComponent<Image>()->raycastTarget = false; }, "back"},
        {"image disabled passes", [](Button& b) { b.gameObject().GetComponent<Image>()->SetEnabled(false); }, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case, whose buttons lie at the same spot and could otherwise take
        // the tap.
        Engine::Reset();
        Canvas* canvas = MakeCanvas();
        Button* back = MakeButton("Back", *canvas, {200, 200});
        Button* front = MakeButton("Front", *canvas, {200, 200});
        int backClicks = 0, frontClicks = 0;
        back->onClick.Subscribe([&](int) { ++backClicks; });
        front->onClick.Subscribe([&](int) { ++frontClicks; });
        // The change comes after the handlers are attached and before the tap, so a missing click
        // is due to the changed state alone.
        c.change(*front);
        Tap(-1, {200, 200});
        // This picks the front button if both were clicked; the sum checked below catches that
        // double click.
        std::string clicked = frontClicks ? "front" : backClicks ? "back" : "none";
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_LE(frontClicks + backClicks, 1);
    }
}

TEST_F(PointerTest, NestedGroupsCombineInteractivityAndRaycastBlocking) {
    // The flags are combined along the chain of groups: one group that is not interactable stops
    // the click, and one that does not block lets the pointer through, unless the inner group
    // ignores its parents.
    struct Case {
        bool outerInteractable, outerBlocks, innerInteractable, innerBlocks, innerIgnoresParents;
        const char* clicked;
    } cases[] = {
        {true, true, true, true, false, "front"},
        {false, true, true, true, false, "none"}, // outer group switched off: blocks, no click
        {true, true, false, true, false, "none"}, // inner group switched off
        {true, false, true, true, false, "back"}, // outer lets the pointer through
        {true, true, true, false, false, "back"}, // inner lets it through
        {false, true, true, true, true, "front"}, // inner ignores the outer group
        {true, false, true, true, true, "front"}, // ... for raycasts too
    };
    for (const Case& c : cases) {
        // The rows have no names, so the five flags in order identify the failing one.
        SCOPED_TRACE(::testing::Message() << c.outerInteractable << c.outerBlocks << c.innerInteractable
                                          << c.innerBlocks << c.innerIgnoresParents);
        Engine::Reset();
        Canvas* canvas = MakeCanvas();
        Button* back = MakeButton("Back", *canvas, {200, 200});
        // Neither the popup nor the panel gets an Image, so the front button's own image is the
        // only thing above the back button that can stop the pointer.
        GameObject* popup = CreateUiObject("Popup", *canvas);
        RectTransform::Of(*popup).SetStretch();
        auto* outer = popup->AddComponent<CanvasGroup>();
        // Half transparency is set in every row and must not change who is clicked.
        outer->alpha = 0.5f;
        outer->interactable = c.outerInteractable;
        outer->blocksRaycasts = c.outerBlocks;
        GameObject* panel = CreateUiObject("Panel", *popup);
        RectTransform::Of(*panel).SetStretch();
        auto* inner = panel->AddComponent<CanvasGroup>();
        inner->interactable = c.innerInteractable;
        inner->blocksRaycasts = c.innerBlocks;
        inner->ignoreParentGroups = c.innerIgnoresParents;
        Button* front = MakeButton("Front", *panel, {200, 200});

        int backClicks = 0, frontClicks = 0;
        back->onClick.Subscribe([&](int) { ++backClicks; });
        front->onClick.Subscribe([&](int) { ++frontClicks; });
        Tap(5, {200, 200});
        std::string clicked = frontClicks ? "front" : backClicks ? "back" : "none";
        EXPECT_EQ(clicked, c.clicked);
        // The inner group must be on, and the outer one as well unless it is ignored. With outer
        // off, inner on and parents ignored, the result is true.
        EXPECT_EQ(front->IsInteractable(), c.innerInteractable && (c.outerInteractable || c.innerIgnoresParents));
    }
}

TEST_F(PointerTest, ColourTransitionsRunInUnscaledTimeWhilePaused) {
    Engine::AddSystem(&ui);
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("Play", *canvas, {200, 200});
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabledColor = {1, 1, 1, 0.25f};
    button->colors.fadeDuration = 0.1f;
    Image* image = button->gameObject().GetComponent<Image>();
    // Stops scaled time, so a fade driven by it would never move.
    Time::SetTimeScale(0);

    ui.PointerDown(-1, {200, 200});
    Engine::RunFrame(0.05f);
    // The red channel goes from 1 to 0.5, and half of the 0.1 s fade gives 0.75.
    EXPECT_NEAR(image->tint().r, 0.75f, 0.02f) << "half way after half the fade";
    Engine::RunFrame(0.06f);
    // After 0.11 s the fade is over and the tint is exactly the target, so no tolerance is needed.
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    ui.PointerUp(-1, {200, 200});
    button->SetInteractable(false);
    // Ten frames add up to 0.2 s, twice the fade, which leaves time to reach the disabled colour.
    for (int i = 0; i < 10; ++i)
        Engine::RunFrame(0.02f);
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

TEST_F(PointerTest, DraggingAListTakesThePressAwayFromTheButtonInIt) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = Box("View", *canvas, {300, 300}, {200, 200}); // x 200..400, y 200..400
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* content = CreateUiObject("Content", *view);
    RectTransform& crt = RectTransform::Of(*content);
    // The content hangs from the top edge of the view with its pivot there, so an anchored y of 0
    // shows its top and larger values scroll down. With 600 units in a view of 200, y can go up to
    // 400.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 600});
    scroll->SetContent(&crt);
    scroll->SetViewport(&RectTransform::Of(*view));
    // A row near the top of the content and one far below the viewport.
    Button* row = MakeButton("Row", *content, {100, 550}, {200, 80});
    Button* hidden = MakeButton("Hidden", *content, {100, 370}, {200, 80}); // y 130..210: mostly below the view
    ButtonLog log;
    log.Attach(*row);
    int hiddenClicks = 0;
    hidden->onClick.Subscribe([&](int) { ++hiddenClicks; });

    // The content needs a laid-out size before its scroll position can be read.
    ui.UpdateLayout();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    ui.PointerDown(1, {300, 350});
    ui.PointerMove(1, {300, 355}); // inside the drag threshold: still a press
    EXPECT_FALSE(scroll->isDragging());
    ui.PointerMove(1, {300, 420});
    ui.PointerUp(1, {300, 420});
    // The row still gets its up, so the drag does not leave it pressed.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:1", "up:1"})) << "a drag is not a click";
    // The content moves by the whole way from the press, 420 - 350 = 70, including the part inside
    // the threshold.
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, 70.0f);

    // Dragging far past the end stops at the bottom of the content.
    ui.PointerDown(1, {300, 250});
    // After the first drag the second row lies at y 200..280, so this press lands on it. The count
    // of 0 checked further down shows that this drag did not click it either.
    ui.PointerMove(1, {300, 1500});
    ui.PointerUp(1, {300, 1500});
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);

    // Back at the top the second row sticks out below the viewport, whose clip keeps that part from the pointer.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, 0.0f);
    // This is the middle of the second row but below the view's lower edge at 200.
    Tap(-1, {300, 170});
    EXPECT_EQ(hiddenClicks, 0);
    // Inside the strip y 200..210, the only part of the row within the view.
    Tap(-1, {300, 205});
    EXPECT_EQ(hiddenClicks, 1);

    // The wheel turned towards the user shows what lies further down: the content moves up.
    ui.Scroll({300, 300}, {0, -1});
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, scroll->scrollSensitivity);
    ui.Scroll({900, 600}, {0, -1}); // not over the list
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, scroll->scrollSensitivity);
    // The test adds no mask itself; it comes with the scroll setup and does the clipping that the
    // two taps above depend on.
    EXPECT_TRUE(view->GetComponent<RectMask>() != nullptr);
}

TEST_F(PointerTest, HoverHighlightsForTheMouseOnly) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("Play", *canvas, {200, 200});
    // A move with no press before it is enough to highlight.
    ui.PointerMove(-1, {200, 200});
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    EXPECT_TRUE(ui.IsPointerOverUi(-1));
    ui.PointerMove(-1, {700, 700});
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
    EXPECT_FALSE(ui.IsPointerOverUi(-1));
    ui.PointerDown(4, {200, 200});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    ui.PointerUp(4, {200, 200});
    EXPECT_EQ(button->currentState(), Selectable::State::Normal) << "a lifted finger leaves nothing highlighted";
}

TEST_F(PointerTest, AClickThatClosesItsScreenLeavesNothingBehind) {
    Canvas* canvas = MakeCanvas();
    Button* behind = MakeButton("Behind", *canvas, {200, 200});
    GameObject* popup = CreateUiObject("Popup", *canvas);
    RectTransform::Of(*popup).SetStretch();
    // Created later than the button behind it and at the same spot, so it takes the first press.
    Button* close = MakeButton("CloseButton", *popup, {200, 200});
    int behindClicks = 0;
    behind->onClick.Subscribe([&](int) { ++behindClicks; });
    // Destroy takes effect at the end of a frame, so the popup still exists while this handler
    // runs.
    close->onPointerDown.Subscribe([&](int) { Destroy(popup); });
    ui.PointerDown(-1, {200, 200});
    Engine::RunFrame(0.02f); // the popup goes at the end of the frame, during the press
    // The button behind is now the frontmost one under the pointer, but it never took the press.
    ui.PointerUp(-1, {200, 200});
    EXPECT_EQ(behindClicks, 0) << "the release of a press that began on the popup clicks nothing";
    // A fresh press at the same spot works, so the press whose button was destroyed no longer
    // holds the pointer.
    Tap(-1, {200, 200});
    EXPECT_EQ(behindClicks, 1);
}
