/*
 * Feeds hand-built SDL events to the desktop input backend and checks what Input reports after a
 * frame. The helpers fill a zeroed event with the fields a test needs and hand it over at once;
 * the tests then run a frame before they look at Input. SDL counts y downwards from the top, Input
 * upwards from the bottom, so the expected positions are flipped by the height of 600.
 */
#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/sdl_input_backend.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

// The window's event loop is played by hand: SDL events are built here and handed over.
class SdlInputBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is needed before events arrive: the flip of y and the scaling of fingers depend
        // on it.
        Input::SetScreenSize(800, 600);
        Input::SetBackend(&sdl);
    }
    void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        sdl.HandleEvent(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of SDL's event union, so the one matching
        // the type has to be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        sdl.HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.HandleEvent(e);
    }
    SdlInputBackend sdl;
};

TEST_F(SdlInputBackendTest, KeysMapAndRepeatsAreIgnored) {
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYDOWN, SDLK_KP_ENTER);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    Key(SDL_KEYDOWN, SDLK_a, 1); // auto-repeat while held
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    Key(SDL_KEYUP, SDLK_a);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(SdlInputBackendTest, MouseIsFlippedToBottomLeftAndActsAsTouch) {
    EXPECT_TRUE(Input::mouseAsTouch()); // the desktop default
    Mouse(SDL_MOUSEMOTION, 100, 50);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Frames(1);
    // y is 600 - 50 = 550.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 550));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 550));
    // SDL's mouse copies of finger events must not move the mouse a second time.
    Mouse(SDL_MOUSEMOTION, 700, 10, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 550));
    Mouse(SDL_MOUSEBUTTONUP, 100, 50);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputBackendTest, FingersScaleToTheScreen) {
    Finger(SDL_FINGERDOWN, 12345, 0.5f, 0.25f);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.5 * 800 = 400, and (1 - 0.25) * 600 = 450; the large SDL id becomes finger 0.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));
    Finger(SDL_FINGERMOTION, 12345, 0.75f, 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(SdlInputBackendTest, WheelAndText) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-step y stays 0, so the backend has to read this fractional field; the flipped
    // direction turns 1.5 into -1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.HandleEvent(wheel);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8, which must arrive together.
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    sdl.HandleEvent(text);
    Frames(1);
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, -1.5f));
    EXPECT_EQ(Input::InputString(), "é");
}

} // namespace
} // namespace portolan::testing
