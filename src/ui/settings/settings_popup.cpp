/*
 * Builds the settings screen and links its arrows and sliders to the SettingsManager.
 * RegisterTemplate lays out the widgets and stores them in the popup's fields, which Start then
 * fills from the current settings. An arrow click is matched by its button's name and ends in one
 * of the stepping methods with -1 or 1, while a slider reports through the listener subscribed in
 * Start. The stepping methods share one rule: step 0 only redraws the value, and any other step
 * also hands the new value to the manager. Button names therefore have to agree between the
 * template and the click handler.
 */
#include "ui/settings/settings_popup.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/screen_templates.h"
#include "ui/settings/settings_manager.h"

namespace portolan {
namespace {

// Index casts to and from SuportedLanguages rely on its values running from 0 to kLanguages - 1
// without gaps.
constexpr int kLanguages = kEnumCount<SuportedLanguages>;

// The % operator keeps the sign of its left side, so count is added before the second %. With 6
// values, -1 gives -1, then 5, and 6 gives 0. count must not be 0.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

// These labels are fixed strings, not entries of the text table, so a change of language leaves
// them as they are. Knots leaves the switch and shares the last return with any value outside the
// enumerators.
std::string UnitsLabel(Metrics metric) {
    switch (metric) {
    case Metrics::Metric:
        return "KMH";
    case Metrics::Imperial:
        return "MPH";
    case Metrics::Knots:
        break;
    }
    return "KNOTS";
}

// Flags drawn in code: stripes, and the English cross.
Sprite Flag(SuportedLanguages language) {
    // With these sizes the integer divisions below put the French bands at columns 0-19, 20-39 and
    // 40-59. The German rows split at 13 and 26, because 40 / 3 and 80 / 3 are truncated.
    constexpr int w = 60, h = 40;
    // Starts as zeros, alpha included, so a language without a case below gets a fully transparent
    // flag rather than random pixels. A new language needs its own case here.
    std::array<uint8_t, w * h * 4> px{};
    // Calls colourAt once for each pixel, so a flag is described by nothing more than a rule from
    // x and y to a colour.
    auto paint = [&](auto colourAt) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = colourAt(x, y);
                // Four bytes per pixel, row after row: x = 1, y = 2 starts at byte (2 * 60 + 1) *
                // 4 = 484.
                uint8_t* p = &px[size_t((y * w + x) * 4)];
                // Channels are truncated, not rounded: 0.10 * 255 = 25.5 is stored as 25. Alpha is
                // set to 255 whatever the colour says.
                p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
            }
    };
    const Color red(0.80f, 0.10f, 0.15f, 1), white(1, 1, 1, 1), blue(0.0f, 0.14f, 0.58f, 1);
    const Color green(0.0f, 0.55f, 0.27f, 1), gold(1.0f, 0.80f, 0.0f, 1), black(0.05f, 0.05f, 0.05f, 1);
    switch (language) {
    case SuportedLanguages::EN:
        // Less than 4 pixels from the middle makes each bar 7 pixels wide: columns 27 to 33 and
        // rows 17 to 23.
        paint([&](int x, int y) { return (std::abs(x - w / 2) < 4 || std::abs(y - h / 2) < 4) ? red : white; });
        break;
    case SuportedLanguages::FR:
        paint([&](int x, int) { return x < w / 3 ? blue : x < 2 * w / 3 ? white : red; });
        break;
    case SuportedLanguages::ES:
        paint([&](int, int y) { return (y < h / 4 || y >= 3 * h / 4) ? red : gold; });
        break;
    case SuportedLanguages::DE:
        // Rows run bottom up in the texture.
        paint([&](int, int y) { return y >= 2 * h / 3 ? black : y >= h / 3 ? red : gold; });
        break;
    case SuportedLanguages::IT:
        paint([&](int x, int) { return x < w / 3 ? green : x < 2 * w / 3 ? white : red; });
        break;
    case SuportedLanguages::PT:
        paint([&](int x, int) { return x < 2 * w / 5 ? green : red; });
        break;
    }
    return Sprite::Of(Texture::FromPixels(w, h, px.data()));
}

} // namespace

// Looks the manager up on first use and keeps the reference. While none is found the search is
// repeated on each call and the result is null, so callers test it before use.
SettingsManager* SettingsPopup::Settings() {
    if (!settingsManager_) settingsManager_ = FindObjectOfType<SettingsManager>();
    return settingsManager_.Get();
}

// The order is the order of the arrows, since UpdateSteeringValue steps by position in this list.
// Tilt goes last, so leaving it out does not move the other choices.
std::vector<InputOptions> SettingsPopup::SteeringChoices(bool hasAccelerometer) {
    std::vector<InputOptions> choices = {InputOptions::Keyboard, InputOptions::Gamepad, InputOptions::Wheel,
                                         InputOptions::Arrows};
    if (hasAccelerometer) choices.push_back(InputOptions::Tilt);
    return choices;
}

void SettingsPopup::Start() {
    GenericPopup::Start();
    // Has to be set before the first UpdateLanguageValue call, which wraps by this count.
    languageNumber = kLanguages;
    // The starting language comes from the loaded texts rather than from the settings, so the flag
    // matches the words on the screen.
    currentlanguage = TextLoaderManager::GetCurrentLanguage();
    intCurrentLanguage = int(currentlanguage);
    UpdateLanguageValue(0);
    RefreshTexts();
    UpdateUnitsValue(0);
    SettingsManager* settings = Settings();
    if (volume.slider && settings) {
        // The stored value is set without notifying and before subscribing, so opening the popup
        // does not write the volume back. The tilt slider below follows the same order.
        volume.slider->SetValueWithoutNotify(settings->SoundVolume());
        volumeListener_ = volume.slider->onValueChanged.Subscribe([this](float v) { UpdateVolumeValue(v); }, Id());
    }
    if (tilt.slider && settings) {
        tilt.slider->SetValueWithoutNotify(settings->TiltSensitivity());
        tiltListener_ = tilt.slider->onValueChanged.Subscribe([this](float v) { UpdateTiltValue(v); }, Id());
    }
    UpdateGraphicsValue(0);
    UpdateResolutionValue(0);
    UpdateSteeringValue(0);
}

// The slider callbacks capture this popup's raw pointer, so they are removed before it goes away.
// The sliders are tested first because a popup may have been built without them.
void SettingsPopup::OnDestroy() {
    if (volume.slider) volume.slider->onValueChanged.Unsubscribe(volumeListener_);
    if (tilt.slider) tilt.slider->onValueChanged.Unsubscribe(tiltListener_);
    GenericPopup::OnDestroy();
}

// The base class handles the click first, then the name picks the action. The arrow names are put
// together in RegisterTemplate: "Units" becomes LeftArrowUnitsButton and RightArrowUnitsButton. A
// name not listed here does nothing further.
void SettingsPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    const std::string& name = button->name();
    if (name == "CloseButton")
        ClosePopup(true);
    else if (name == "LeftArrowUnitsButton")
        UpdateUnitsValue(-1);
    else if (name == "RightArrowUnitsButton")
        UpdateUnitsValue(1);
    else if (name == "LeftArrowLanguageButton")
        UpdateLanguageValue(-1);
    else if (name == "RightArrowLanguageButton")
        UpdateLanguageValue(1);
    else if (name == "LeftArrowSteeringButton")
        UpdateSteeringValue(-1);
    else if (name == "RightArrowSteeringButton")
        UpdateSteeringValue(1);
    else if (name == "LeftArrowGraphicsButton")
        UpdateGraphicsValue(-1);
    else if (name == "RightArrowGraphicsButton")
        UpdateGraphicsValue(1);
    else if (name == "LeftArrowResolutionButton")
        UpdateResolutionValue(-1);
    else if (name == "RightArrowResolutionButton")
        UpdateResolutionValue(1);
}

void SettingsPopup::RefreshTexts() {
    // Skips a label that is not set, so a layout without some of the titles still works.
    auto set = [](const Ref<Text>& text, TextIds id) {
        if (text) text->SetText(TextLoaderManager::GetText(id));
    };
    set(titleText, TextIds::Settings);
    set(units.title, TextIds::Units);
    set(languageTitle, TextIds::Language);
    set(volume.title, TextIds::Volume);
    set(graphics.title, TextIds::Graphics);
    set(resolution.title, TextIds::Resolution);
    set(steeringTitle, TextIds::SteeringMode);
    set(tilt.title, TextIds::TiltSensitivity);
    // The quality labels are texts too.
    UpdateGraphicsValue(0);
    UpdateResolutionValue(0);
}

// The position is kept in the popup, not read from the settings on each step. With six languages,
// a step of 1 from index 5 wraps to 0, and a step of -1 from 0 wraps to 5.
void SettingsPopup::UpdateLanguageValue(int step) {
    intCurrentLanguage = Wrap(intCurrentLanguage + step, languageNumber);
    currentlanguage = SuportedLanguages(intCurrentLanguage);
    // A missing flag only leaves the old picture in place; the language is still changed below.
    const auto flag = std::find_if(languageFlags.begin(), languageFlags.end(),
                                   [&](const auto& entry) { return entry.first == currentlanguage; });
    if (flag == languageFlags.end())
        Log::Warning("SettingsPopup: no flag for language " + std::string(ToString(currentlanguage)) +
                     "; the flag shown stays");
    else if (flagHolder)
        flagHolder->sprite = flag->second;
    if (step == 0) return;
    // The manager gets the new language before the labels are fetched again; the other way round
    // they would be read too early.
    if (SettingsManager* settings = Settings()) settings->SetLanguage(currentlanguage);
    RefreshTexts();
}

void SettingsPopup::UpdateUnitsValue(int step) {
    SettingsManager* settings = Settings();
    if (!settings) return;
    const int v = int(settings->Metric()) + step;
    // Values 0 to 2 are used directly and the ends are joined by hand: 2 + 1 = 3 gives Knots, and
    // 0 - 1 = -1 gives Imperial. A fourth unit would need both the limit and the end values
    // changed.
    const Metrics metric = v >= 3 ? Metrics::Knots : v < 0 ? Metrics::Imperial : Metrics(v);
    if (units.value) units.value->SetText(UnitsLabel(metric));
    if (step != 0) settings->SetMetric(metric);
}

// The level is read from the manager on each call, so the label cannot drift from the stored
// setting. Going past 2 shows Low and going below 0 shows High.
void SettingsPopup::UpdateGraphicsValue(int step) {
    SettingsManager* settings = Settings();
    if (!settings) return;
    const int v = int(settings->GetQualityLevel()) + step;
    const QualityLevel level = v >= 3 ? QualityLevel::Low : v < 0 ? QualityLevel::High : QualityLevel(v);
    // The level's name is the key into the text table, which is why RefreshTexts calls this with
    // step 0 after a change of language.
    if (graphics.value) graphics.value->SetText(TextLoaderManager::GetText(ToString(level)));
    if (step != 0) settings->SetQualityLevel(level);
}

// Steps the resolution level by the same rule as the graphics level, but stores it as a setting of
// its own.
void SettingsPopup::UpdateResolutionValue(int step) {
    SettingsManager* settings = Settings();
    if (!settings) return;
    const int v = int(settings->ResolutionLevel()) + step;
    const QualityLevel level = v >= 3 ? QualityLevel::Low : v < 0 ? QualityLevel::High : QualityLevel(v);
    if (resolution.value) resolution.value->SetText(TextLoaderManager::GetText(ToString(level)));
    if (step != 0) settings->SetResolutionLevel(level);
}

void SettingsPopup::UpdateSteeringValue(int step) {
    SettingsManager* settings = Settings();
    if (!settings) return;
    // A desktop has no accelerometer, so Tilt is not offered here.
    const std::vector<InputOptions> choices = SteeringChoices(false);
    const InputOptions current = settings->SelectedInput();
    auto it = std::find(choices.begin(), choices.end(), current);
    // With step 0 the stored scheme is shown even when the arrows do not offer it.
    InputOptions shown = current;
    if (step != 0) {
        // A scheme that is not offered here steps to the first or last choice.
        const int index = it == choices.end() ? (step > 0 ? -1 : int(choices.size())) : int(it - choices.begin());
        // With four choices, a stored Tilt has no position. Stepping right starts from -1 and
        // lands on 0, Keyboard; stepping left starts from 4 and lands on 3, Arrows. Wrap also
        // joins the ends, so Arrows steps right to Keyboard.
        shown = choices[size_t(Wrap(index + step, int(choices.size())))];
    }
    const auto picture = std::find_if(steeringSprite.begin(), steeringSprite.end(),
                                      [&](const auto& entry) { return entry.first == shown; });
    if (picture == steeringSprite.end())
        Log::Warning("SettingsPopup: no picture for steering " + std::string(ToString(shown)) +
                     "; the picture shown stays");
    else if (steeringValueImage)
        steeringValueImage->SetText(HudIcons::Glyph(picture->second));
    if (step == 0) return;
    settings->SetSelectedInput(shown);
    RefreshTexts();
}

// Runs on each change the slider reports. The value lies between 0 and 1, the limits set in
// RegisterTemplate.
void SettingsPopup::UpdateVolumeValue(float value) {
    if (SettingsManager* settings = Settings()) settings->SetSoundVolume(value);
}

void SettingsPopup::UpdateTiltValue(float value) {
    if (SettingsManager* settings = Settings()) settings->SetTiltSensitivity(value);
}

void SettingsPopup::RegisterTemplate() {
    // The key is "Popups/" followed by the enumerator's name, so whoever opens the popup has to
    // build the same string.
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::SettingsPopup)), [](GameObject& root) {
        const Color ink(0.12f, 0.14f, 0.2f, 1), arrowFace(0.16f, 0.36f, 0.6f, 1);
        ScreenTemplates::SetupPopupRoot(root, {1500, 860});
        auto* popup = root.AddComponent<SettingsPopup>();
        Text* title = ScreenTemplates::AddLabel(root, "TitleText", {0.5f, 1}, {0, -60}, {1100, 80}, "", 52, ink);
        title->resizeTextForBestFit = true;
        title->resizeTextMinSize = 24;
        title->resizeTextMaxSize = 52;
        popup->titleText = title;

        // Two columns of groups; a group is a title over a row of arrows round a value, or a slider.
        auto groupTitle = [&](const std::string& name, float x, float y) {
            Text* t = ScreenTemplates::AddLabel(root, name, {0.5f, 1}, {x, y}, {640, 70}, "", 34, ink);
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 18;
            t->resizeTextMaxSize = 34;
            return t;
        };
        // Puts the two arrows 250 to either side of x; for the left column at -370 that is -620
        // and -120. The word in `what` becomes part of the names that PerformClickActionsPopup
        // compares.
        auto arrows = [&](const std::string& what, float x, float y) {
            ScreenTemplates::AddButton(root, "LeftArrow" + what + "Button", {0.5f, 1}, {x - 250, y}, {90, 80}, "\u25C0",
                                       arrowFace);
            ScreenTemplates::AddButton(root, "RightArrow" + what + "Button", {0.5f, 1}, {x + 250, y}, {90, 80},
                                       "\u25B6", arrowFace);
        };
        auto valueText = [&](const std::string& name, float x, float y) {
            Text* t = ScreenTemplates::AddLabel(root, name, {0.5f, 1}, {x, y}, {380, 70}, "", 36, ink);
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 18;
            t->resizeTextMaxSize = 36;
            return t;
        };
        auto slider = [&](const std::string& name, float x, float y, float min, float max) {
            Slider* s = HudWidgets::Lever(root, name, {0.5f, 1}, {x, y}, {560, 60}, false);
            s->SetMinValue(min);
            s->SetMaxValue(max);
            return s;
        };
        const float left = -370, right = 370;
        // Heights of the group titles, measured down from the top edge and 180 apart. Values sit
        // 80 below their title and sliders 100 below, so the lowest slider is at -790 in a popup
        // 860 high.
        const float rows[4] = {-150, -330, -510, -690};

        popup->languageTitle = groupTitle("LanguageTitle", left, rows[0]);
        arrows("Language", left, rows[0] - 80);
        {
            GameObject* flag = CreateUiObject("FlagHolder", root);
            RectTransform::Of(*flag).SetFixed({0.5f, 1}, {left, rows[0] - 80}, {120, 80});
            popup->flagHolder = flag->AddComponent<Image>();
        }
        // Adds one flag for each language, so the lookup in UpdateLanguageValue finds an entry for
        // every index it can reach.
        for (int i = 0; i < kLanguages; ++i)
            popup->languageFlags.emplace_back(SuportedLanguages(i), Flag(SuportedLanguages(i)));

        popup->units.title = groupTitle("UnitsTitle", left, rows[1]);
        arrows("Units", left, rows[1] - 80);
        popup->units.value = valueText("UnitsValue", left, rows[1] - 80);

        popup->volume.title = groupTitle("VolumeTitle", left, rows[2]);
        popup->volume.slider = slider("VolumeSlider", left, rows[2] - 100, 0, 1);

        popup->steeringTitle = groupTitle("SteeringTitle", right, rows[2]);
        arrows("Steering", right, rows[2] - 80);
        // The Help icon is only a first picture; UpdateSteeringValue replaces it by setting
        // another glyph as the text.
        popup->steeringValueImage = HudWidgets::Icon(root, HudIcons::Help, {120, 80}, 56, ink);
        RectTransform::Of(popup->steeringValueImage->gameObject())
            .SetFixed({0.5f, 1}, {right, rows[2] - 80}, {120, 80});
        // Tilt has a picture although the arrows do not offer it, because a stored Tilt setting is
        // still shown.
        popup->steeringSprite = {{InputOptions::Keyboard, HudIcons::Help},
                                 {InputOptions::Gamepad, HudIcons::Gamepad},
                                 {InputOptions::Wheel, HudIcons::Sos},
                                 {InputOptions::Arrows, HudIcons::TurnRight},
                                 {InputOptions::Tilt, 0xf10b /* mobile */}};

        popup->graphics.title = groupTitle("GraphicsTitle", right, rows[0]);
        arrows("Graphics", right, rows[0] - 80);
        popup->graphics.value = valueText("GraphicsValue", right, rows[0] - 80);

        popup->resolution.title = groupTitle("ResolutionTitle", right, rows[1]);
        arrows("Resolution", right, rows[1] - 80);
        popup->resolution.value = valueText("ResolutionValue", right, rows[1] - 80);

        popup->tilt.title = groupTitle("TiltTitle", left, rows[3]);
        // The lower limit is above 0, so the slider cannot turn the tilt steering off altogether.
        popup->tilt.slider = slider("TiltSlider", left, rows[3] - 100, 0.25f, 2.0f);

        ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {right, 90}, {300, 100}, "\u2715",
                                   Color(0.6f, 0.2f, 0.2f, 1));
    });
}

} // namespace portolan
