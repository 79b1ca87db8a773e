#pragma once
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Button;
class GameObject;
class Image;
class Text;

/// The advert bridge. Rewarded videos are shown on request; only a video watched to the end
/// calls back the named method of the named scene object. On the desktop the video is a
/// stand-in screen that plays for `videoSeconds` of real time and can be skipped (a skipped
/// video calls nothing). Lives on the root object, across scene loads.
class ADManager : public Component {
public:
    /// Real seconds a stand-in video lasts.
    float videoSeconds = 4.0f;

    /// The bridge on the root object, or nullptr (logged) when there is none.
    static ADManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    bool IsInitialized() const { return initialized_; }
    /// Plays a rewarded video identified by `tag`; when watched to the end, calls the method
    /// `callbackMethod` (registered with RegisterMethod) of the object named `targetObjectName`.
    /// `finished` (when given) hears how every video ended, watched or not.
    void ShowVideo(const std::string& tag, const std::string& targetObjectName, const std::string& callbackMethod,
                   std::function<void(bool watched)> finished = nullptr);
    /// The platform's leave-the-game flow (on the desktop: the window closes at the end of the frame).
    void ExitGame();

    bool IsPlaying() const { return playing_; }
    /// Whether a rewarded video could be shown now: the stand-in has one whenever it is set up,
    /// not already playing and `videosAvailable` is on.
    bool IsRewardedVideoReady() const { return initialized_ && !playing_ && videosAvailable; }
    /// The stand-in's stock of videos; off shows what the screens do without one.
    bool videosAvailable = true;
    /// Readiness of the bridge on the root object; false when there is none.
    static bool RewardedVideoReady();
    const std::string& CurrentTag() const { return tag_; }
    /// Seconds of the current video already played.
    float Elapsed() const { return elapsed_; }
    /// Stops the current video without a reward (the stand-in's skip button).
    void SkipVideo();

    static constexpr const char* kScreenName = "RewardedVideoScreen";

private:
    void BuildScreen();
    void CloseScreen();
    void Finish(bool watched);

    static inline Ref<ADManager> instance_;
    bool initialized_ = false;
    bool playing_ = false;
    float elapsed_ = 0;
    std::string tag_;
    std::string target_;
    std::string method_;
    std::function<void(bool)> finished_;
    Ref<GameObject> screen_;
    Ref<Image> progress_;
    Ref<Text> countdown_;
    Ref<Button> skipButton_;
};

} // namespace portolan
