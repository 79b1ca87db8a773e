#include "ui/ad_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/screen_templates.h"

namespace portolan {

// The found bridge is cached and the scene is searched again only while the reference is empty.
// With no bridge present, each call searches and logs anew, so frequent checks should use
// RewardedVideoReady.
ADManager* ADManager::Instance() {
    if (!instance_) instance_ = FindObjectOfType<ADManager>(true);
    if (!instance_) Log::Warning("An instance of ADManager is needed in the scene, but there is none.");
    return instance_.Get();
}

void ADManager::Awake() {
    // The first bridge to wake keeps the role; a later one does not replace it while it exists.
    if (!instance_) instance_ = this;
}

void ADManager::OnDestroy() {
    CloseScreen();
}

void ADManager::Init() {
    // Repeated calls are harmless, which lets ShowVideo call this on demand. Until it has run,
    // IsRewardedVideoReady answers false.
    if (initialized_) return;
    initialized_ = true;
    Log::Info("ADManager: rewarded videos play on the desktop stand-in screen.");
}

void ADManager::ShowVideo(const std::string& tag, const std::string& targetObjectName,
                          const std::string& callbackMethod, std::function<void(bool watched)> finished) {
    if (!initialized_) Init();
    // A second request is turned away before anything is stored, so the running video keeps its
    // own tag, target and callback.
    if (playing_) {
        Log::Warning("ADManager: a video is already playing; \"" + tag + "\" is not shown.");
        return;
    }
    playing_ = true;
    elapsed_ = 0;
    tag_ = tag;
    target_ = targetObjectName;
    method_ = callbackMethod;
    finished_ = std::move(finished);
    Log::Info("ADManager: playing rewarded video \"" + tag + "\".");
    // Comes last because the screen shows tag_, which must already be set.
    BuildScreen();
}

void ADManager::Update() {
    if (!playing_) return;
    // Real time: the game is often paused behind the video.
    elapsed_ += Time::UnscaledDeltaTime();
    // A length of zero counts as full at once instead of dividing by zero. With 4 seconds, one
    // second played fills a quarter of the bar.
    if (progress_) progress_->SetFillAmount(videoSeconds > 0 ? elapsed_ / videoSeconds : 1.0f);
    if (countdown_) {
        // Rounded up, so 3.5 seconds left reads 4 and the display reaches 0 only at the end; the
        // max keeps the frame that overshoots from showing a negative number.
        int left = int(std::ceil(std::max(0.0f, videoSeconds - elapsed_)));
        countdown_->SetText("REWARD IN " + std::to_string(left) + " S");
    }
    // Must stay last: Finish clears the widgets used above.
    if (elapsed_ >= videoSeconds) Finish(true);
}

void ADManager::SkipVideo() {
    if (playing_) Finish(false);
}

void ADManager::Finish(bool watched) {
    // Cleared before the callbacks run, since ShowVideo would otherwise refuse a video started
    // from one of them.
    playing_ = false;
    CloseScreen();
    // Taken first: the reward may start the next video.
    std::function<void(bool)> finished = std::move(finished_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    finished_ = nullptr;
    if (!watched) {
        Log::Info("ADManager: video \"" + tag_ + "\" was skipped; no reward.");
        if (finished) finished(false);
        return;
    }
    // The target is looked up by name at the end of the video, so it need not have existed when
    // the video began.
    GameObject* target = GameObject::Find(target_);
    if (!target) {
        Log::Warning("ADManager: video \"" + tag_ + "\" watched, but there is no object \"" + target_ +
                     "\" to reward.");
        return;
    }
    if (target->SendMessage(method_) == 0)
        Log::Warning("ADManager: object \"" + target_ + "\" has no method \"" + method_ + "\" for the reward.");
    // Runs after the reward method, so the listener already sees its effects.
    if (finished) finished(true);
}

void ADManager::ExitGame() {
    Log::Info("ADManager: Exit");
    Engine::RequestQuit();
}

void ADManager::BuildScreen() {
    // Removes a leftover screen first, so that two never overlap.
    CloseScreen();
    // As a child of the bridge, the screen goes wherever the bridge goes, including across scene
    // loads.
    GameObject* screen = CreateUiObject(kScreenName, &transform());
    screen_ = screen;
    Canvas* canvas = screen->AddComponent<Canvas>();
    canvas->SetSortingOrder(1000); // above every screen of the game
    auto* scaler = screen->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    RectTransform::Of(*screen).SetStretch();
    screen->AddComponent<CanvasGroup>();
    Image* backdrop = screen->AddComponent<Image>();
    backdrop->color = Color(0.02f, 0.04f, 0.08f, 1);

    const Color light(0.93f, 0.9f, 0.82f, 1);
    ScreenTemplates::AddLabel(*screen, "VideoTitle", {0.5f, 0.5f}, {0, 140}, {1400, 100}, "REWARDED VIDEO", 72, light);
    ScreenTemplates::AddLabel(*screen, "VideoTag", {0.5f, 0.5f}, {0, 60}, {1400, 60}, tag_, 34,
                              Color(0.6f, 0.7f, 0.8f, 1));
    countdown_ =
        ScreenTemplates::AddLabel(*screen, "VideoCountdown", {0.5f, 0.5f}, {0, -90}, {1000, 60}, "", 34, light);

    GameObject* track = CreateUiObject("ProgressTrack", &screen->transform());
    RectTransform::Of(*track).SetFixed({0.5f, 0.5f}, {0, -20}, {900, 28});
    track->AddComponent<Image>()->color = Color(0.2f, 0.22f, 0.26f, 1);
    // Same place and size as the track but created after it, so the bar draws over it; Update
    // changes just its fill amount.
    GameObject* bar = CreateUiObject("Progress", &screen->transform());
    RectTransform::Of(*bar).SetFixed({0.5f, 0.5f}, {0, -20}, {900, 28});
    Image* barImage = bar->AddComponent<Image>();
    barImage->type = Image::Type::Filled;
    barImage->fillMethod = Image::FillMethod::Horizontal;
    barImage->color = Color(0.95f, 0.75f, 0.2f, 1);
    barImage->SetFillAmount(0);
    progress_ = barImage;

    GameObject* skip = CreateUiObject("SkipVideoButton", &screen->transform());
    RectTransform::Of(*skip).SetFixed({1, 1}, {-160, -90}, {240, 90});
    Image* skipImage = skip->AddComponent<Image>();
    skipImage->color = Color(0.3f, 0.32f, 0.36f, 1);
    ScreenTemplates::AddLabel(*skip, "Label", {0.5f, 0.5f}, {0, 0}, {240, 90}, "SKIP", 38, light);
    Button* button = skip->AddComponent<Button>();
    // The handler keeps a bare pointer to the bridge; OnDestroy closes the screen, and the button
    // goes with it.
    button->onClick.Subscribe([this](int) { SkipVideo(); }, Id());
    skipButton_ = button;
}

// Destroying the root takes its children along. The references are dropped at once, so Update
// cannot write to widgets that are about to go. With no screen open this does nothing harmful.
void ADManager::CloseScreen() {
    if (screen_) Destroy(screen_.Get());
    screen_.Reset();
    progress_.Reset();
    countdown_.Reset();
    skipButton_.Reset();
}

bool ADManager::RewardedVideoReady() {
    // Reads the cached reference directly, without the search and the warning of Instance(), so
    // screens can ask often.
    ADManager* bridge = instance_.Get();
    return bridge && bridge->IsRewardedVideoReady();
}

} // namespace portolan
