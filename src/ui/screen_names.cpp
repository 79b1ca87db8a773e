/*
 * Converts the screen enums to text and back through one table of names per enum. NameOf uses the
 * enum value as an index into its table, and Parse searches the same table and casts the index
 * back, so both directions agree as long as a table follows its enum's order. The public functions
 * only pick the table and the enum type. The tables are constant, so the calls share no changing
 * state.
 */
#include "ui/screen_names.h"

#include <array>

namespace portolan {
namespace {

// Position is meaning in all these tables: the entry at index i names the enumerator with value i,
// counting from zero. Inserting or moving a name without the same change in the enum shifts every
// later conversion, and the compiler does not notice.
constexpr std::array<std::string_view, 3> kScenes = {"MainScene", "Harbor", "Game"};
constexpr std::array<std::string_view, 8> kInterfaces = {
    "InGameInterface",    "TitleScreenInterface",   "HarborInterface",         "BuyBoatInterface",
    "CustomizeInterface", "CustomizeTextInterface", "CustomizePaintInterface", "CustomizeFlagsInterface"};
// The size is written out, so one name too many fails to compile, but one too few leaves an empty
// entry at the end, which ToString would return and which an empty text would match in Parse.
constexpr std::array<std::string_view, 40> kPopups = {"ParentPopup",
                                                      "ExitPopup",
                                                      "InstallGamesPopup",
                                                      "LevelCompletePopup",
                                                      "LevelFailPopup",
                                                      "SaveLoadCloudPopup",
                                                      "CloudPopup",
                                                      "SettingsPopup",
                                                      "CoinsShopPopup",
                                                      "DailyRewardPopup",
                                                      "AboutPopup",
                                                      "SubscribePopup",
                                                      "RatePopup",
                                                      "InGameMenuPopup",
                                                      "MapPopup",
                                                      "DestinationReachPopup",
                                                      "SelectMissionPopup",
                                                      "LoadCargoPopup",
                                                      "RepairPopup",
                                                      "RefuelPopup",
                                                      "SOSPopup",
                                                      "DockingModePopup",
                                                      "SpeedBoostPopup",
                                                      "ChangeBoatPopup",
                                                      "StatisticsPopup",
                                                      "NewGamePopup",
                                                      "TutorialPausePopup",
                                                      "TutorialControlSelect",
                                                      "CalibrateTiltPopup",
                                                      "TutorialSelectMission",
                                                      "TutorialAcceleration",
                                                      "TutorialRadar",
                                                      "TutorialSkipTime",
                                                      "TutorialParking",
                                                      "TutorialSideEngines",
                                                      "TutorialAnchor",
                                                      "TutorialBuySpeedboost",
                                                      "TutorialUseSpeedboost",
                                                      "TutorialLicense",
                                                      "IncomeOverviewPopup"};
constexpr std::array<std::string_view, 3> kLoadingTypes = {"Scene", "Interface", "Popup"};
constexpr std::array<std::string_view, 2> kCoverKinds = {"UseLoadingScreen", "UseInterfaceAnimation"};

// A value outside the table becomes its number instead of reading past the end: a scene value of 3
// gives "3". A negative value wraps to a huge size_t and takes the same path. Such a number does
// not parse back. The result is a new string, so callers hold no view into the table.
template <class E, size_t N> std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    auto index = static_cast<size_t>(value);
    if (index >= N) return std::to_string(index);
    return std::string(names[index]);
}

// Compares the whole text, case included, and takes the first match: "Harbor" gives the scene with
// value 1, while "harbor" gives nullopt. The caller names E because it appears only in the return
// type; N comes from the table.
template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string ToString(SceneNames name) {
    return NameOf(kScenes, name);
}
std::string ToString(GUIInterfaceNames name) {
    return NameOf(kInterfaces, name);
}
std::string ToString(PopupNames name) {
    return NameOf(kPopups, name);
}
std::string ToString(LoadingType type) {
    return NameOf(kLoadingTypes, type);
}
std::string ToString(InterfaceLoadingType type) {
    return NameOf(kCoverKinds, type);
}

// Unknown text gives nullopt rather than a default scene, so callers must test the result before
// using it.
std::optional<SceneNames> SceneNameFromString(std::string_view name) {
    return Parse<SceneNames>(kScenes, name);
}
std::optional<GUIInterfaceNames> InterfaceNameFromString(std::string_view name) {
    return Parse<GUIInterfaceNames>(kInterfaces, name);
}
std::optional<PopupNames> PopupNameFromString(std::string_view name) {
    return Parse<PopupNames>(kPopups, name);
}
std::optional<LoadingType> LoadingTypeFromString(std::string_view name) {
    return Parse<LoadingType>(kLoadingTypes, name);
}

} // namespace portolan
