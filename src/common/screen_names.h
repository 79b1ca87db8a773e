#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

/// Scenes after the intro; the member names are the scene names.
enum class SceneNames { MainScene = 0, Harbor = 1, Game = 2 };

/// Full-screen interfaces; a template lives at "Interfaces/" + member name.
enum class GUIInterfaceNames {
    InGameInterface = 0,
    TitleScreenInterface = 1,
    HarborInterface = 2,
    BuyBoatInterface = 3,
    CustomizeInterface = 4,
    CustomizeTextInterface = 5,
    CustomizePaintInterface = 6,
    CustomizeFlagsInterface = 7
};

/// Popups; a template lives at "Popups/" + member name. ParentPopup has no template: it asks to
/// go back to the popup the open one replaced.
enum class PopupNames {
    ParentPopup = 0,
    ExitPopup = 1,
    InstallGamesPopup = 2,
    LevelCompletePopup = 3,
    LevelFailPopup = 4,
    SaveLoadCloudPopup = 5,
    CloudPopup = 6,
    SettingsPopup = 7,
    CoinsShopPopup = 8,
    DailyRewardPopup = 9,
    AboutPopup = 10,
    SubscribePopup = 11,
    RatePopup = 12,
    InGameMenuPopup = 13,
    MapPopup = 14,
    DestinationReachPopup = 15,
    SelectMissionPopup = 16,
    LoadCargoPopup = 17,
    RepairPopup = 18,
    RefuelPopup = 19,
    SOSPopup = 20,
    DockingModePopup = 21,
    SpeedBoostPopup = 22,
    ChangeBoatPopup = 23,
    StatisticsPopup = 24,
    NewGamePopup = 25,
    TutorialPausePopup = 26,
    TutorialControlSelect = 27,
    CalibrateTiltPopup = 28,
    TutorialSelectMission = 29,
    TutorialAcceleration = 30,
    TutorialRadar = 31,
    TutorialSkipTime = 32,
    TutorialParking = 33,
    TutorialSideEngines = 34,
    TutorialAnchor = 35,
    TutorialBuySpeedboost = 36,
    TutorialUseSpeedboost = 37,
    TutorialLicense = 38,
    IncomeOverviewPopup = 39,
    // The backend account's name and password (a desktop has no social network to log in with).
    LoginPopup = 40
};

/// What a load request names.
enum class LoadingType { Scene = 0, Interface = 1, Popup = 2 };

/// How a change of interface or scene is covered.
enum class InterfaceLoadingType { UseLoadingScreen = 0, UseInterfaceAnimation = 1 };

template <> struct EnumNames<SceneNames> {
    static constexpr std::array<std::string_view, 3> names = {"MainScene", "Harbor", "Game"};
};
template <> struct EnumNames<GUIInterfaceNames> {
    static constexpr std::array<std::string_view, 8> names = {
        "InGameInterface",    "TitleScreenInterface",   "HarborInterface",         "BuyBoatInterface",
        "CustomizeInterface", "CustomizeTextInterface", "CustomizePaintInterface", "CustomizeFlagsInterface"};
};
template <> struct EnumNames<PopupNames> {
    static constexpr std::array<std::string_view, 41> names = {
        "ParentPopup",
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
        "IncomeOverviewPopup",
        "LoginPopup",
    };
};
template <> struct EnumNames<LoadingType> {
    static constexpr std::array<std::string_view, 3> names = {"Scene", "Interface", "Popup"};
};
template <> struct EnumNames<InterfaceLoadingType> {
    static constexpr std::array<std::string_view, 2> names = {"UseLoadingScreen", "UseInterfaceAnimation"};
};

} // namespace portolan
