/*
 * Replays one animator state endlessly: PlayAfter counts frame times up to its delay, plays the
 * state, then starts its successor with a new random delay.
 */
#include "world/sea_animals_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace portolan {

void SeaAnimalsController::Start() {
    animComponent = gameObject().GetComponent<Animator>();
    StartCoroutine(PlayAfter(Random::Range(1, 5)));
}

Routine SeaAnimalsController::PlayAfter(int seconds) {
    float elapsed = 0;
    while (elapsed < float(seconds)) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    // Without an animator the chain simply continues silently.
    if (animComponent) animComponent->Play(kPlayState, 0);
    StartCoroutine(PlayAfter(Random::Range(30, 60)));
}

} // namespace portolan
