#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "common/state_enums.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "ui/generic_popup.h"

namespace portolan {

class Slider;
class Text;
class SettingsManager;

/// The settings screen: each setting has a title and arrows (or a slider) that step through its
/// values. Opening it shows the settings and changes none of them.
class SettingsPopup : public GenericPopup {
public:
    struct TitledValue {
        Ref<Text> title;
        Ref<Text> value;
    };
    struct TitledSlider {
        Ref<Text> title;
        Ref<Slider> slider;
    };

    Ref<Text> titleText;
    // Language: its title, the flag and one flag per language.
    Ref<Text> languageTitle;
    Ref<Image> flagHolder;
    std::vector<std::pair<SuportedLanguages, Sprite>> languageFlags;
    TitledValue units;
    TitledSlider volume;
    TitledValue graphics;
    TitledValue resolution;
    // Steering: its title, the picture (an icon) and one picture per scheme.
    Ref<Text> steeringTitle;
    Ref<Text> steeringValueImage;
    std::vector<std::pair<InputOptions, uint32_t>> steeringSprite;
    TitledSlider tilt;

    int languageNumber = 6;
    SuportedLanguages currentlanguage = SuportedLanguages::EN;
    int intCurrentLanguage = 0;

    void Start() override;
    void OnDestroy() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    void RefreshTexts();
    void UpdateLanguageValue(int step);
    void UpdateUnitsValue(int step);
    void UpdateGraphicsValue(int step);
    void UpdateResolutionValue(int step);
    void UpdateSteeringValue(int step);
    void UpdateVolumeValue(float value);
    void UpdateTiltValue(float value);

    /// The schemes the steering arrows step through, in order: Keyboard, Wheel, Arrows, and Tilt
    /// only where the device can tilt.
    static std::vector<InputOptions> SteeringChoices(bool hasAccelerometer);
    static void RegisterTemplate();

private:
    SettingsManager* Settings();

    Ref<SettingsManager> settingsManager_;
    SubscriptionId volumeListener_ = 0, tiltListener_ = 0;
};

} // namespace portolan
