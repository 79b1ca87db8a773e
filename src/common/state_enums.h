/*
 * Pairs scoped enumerations with an EnumNames specialisation that holds the members' texts. In
 * each pair here the numbers run from 0 without gaps and the texts stand in the same order, so a
 * member's number is the index of its text. A new member therefore goes at the end of its enum,
 * with its text at the end of the array and the array size raised by one. The compiler does not
 * compare the two lists.
 */
#pragma once
// Enumerations stored in the player's save files. Numbers are written to disk and names build
// resource paths and keys, so neither may change.
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

// Ports also travel as text: the berth code parses the stored destination name into this type and
// writes the current port back by name, so a changed spelling would leave older records unmatched.
enum class AllPorts {
    Alexandria = 0,
    Venice = 1,
    Palermo = 2,
    Palma = 3,
    Rome = 4,
    Europa = 5,
    Callisto = 6,
    Malaga = 7,
    Barcelona = 8,
    Valencia = 9,
    Carrack = 10,
    Beirut = 11,
    Alicante = 12,
    Victoria = 13,
    Tripoli = 14,
    Larnaca = 15,
    Nice = 16,
    Crete = 17,
    Athens = 18,
    LittleDotty = 19,
    Algiers = 20,
    Hyperion = 21,
    Tunis = 22,
    Istanbul = 23,
    TelAviv = 24,
    Split = 25,
    Bari = 26,
};

// At the berth, Autodocking earns no stars, while None and Captain are graded alike by how the
// ship lies.
enum class DockingMode { None = 0, Captain = 1, Autodocking = 2 };

enum class SpeedBoostCategory { Coins = 0, VideoReward = 1, Credits = 2 };

/// What the speed-boost button shows.
enum class SpeedBoostState {
    CannotUse = 0,
    NotBoughtCanUse = 1,
    BoughtAndCanUseAndNotActive = 2,
    BoughtAndCanUseAndActive = 3,
};

enum class LoadGameOptions { Default = 0, NewGame = 1, LoadFromCheckpoint = 2, BoatChanged = 3 };

enum class Operation { Save = 0, Load = 1, Login = 2 };
// A value-initialised result is Waiting, so an operation that has not reported yet does not read
// as a success or a failure.
enum class ResultOperation { Waiting = 0, Success = 1, Fail = 2 };

// The berth code asks CanShow with a member before it opens that popup and calls MarkAsSeen after,
// as with TutorialAnchor and TutorialLicense.
enum class ShowOneTime {
    TutorialControlSelect = 0,
    TutorialSelectMission = 1,
    TutorialAcceleration = 2,
    // The lower-case m is part of the name: the text in EnumNames is spelled the same way, and the
    // two must stay alike.
    CloseButtonSelectmission = 3,
    TutorialRadar = 4,
    TutorialSkipTime = 5,
    TutorialParking = 6,
    TutorialSideEngines = 7,
    TutorialAnchor = 8,
    TutorialBuySpeedboost = 9,
    TutorialUseSpeedboost = 10,
    TutorialLicense = 11,
};

/// One-time free-coin rewards.
enum class FreeCoinsCategory { InstallGame = 0, SubscribeYoutube = 1, SubscribeInstagram = 2, LikeFacebook = 3 };

/// Flags a ship can fly; Tolvek is the house flag.
enum class FlagsEnum {
    Tolvek = 0,
    Austria = 1,
    Belgium = 2,
    Bulgaria = 3,
    Czech = 4,
    Denmark = 5,
    Finland = 6,
    Germany = 7,
    Greece = 8,
    Hungary = 9,
    Iceland = 10,
    Ireland = 11,
    Lithuania = 12,
    Norway = 13,
    Poland = 14,
    Romania = 15,
    Serbia = 16,
    Slovakia = 17,
    Slovenia = 18,
    Spain = 19,
    Ukraine = 20,
    UnitedKingdom = 21,
    ACMilan = 22,
    Arsenal = 23,
    // Shares its spelling with a port. As a scoped member it does not clash, but the numbers
    // differ (24 here, 8 in AllPorts), and the text alone does not tell which type it came from.
    Barcelona = 24,
    Chelsea = 25,
    Inter = 26,
    Juventus = 27,
    Lyon = 28,
    Manchester = 29,
};

/// Where lettering sits on a hull.
enum class TextPosition { Body = 0 };

enum class SoundNames {
    PopupOpen = 0,
    PopupClose = 1,
    ButtonGenericTap = 2,
    PayButton = 3,
    ReceiveMoney = 4,
    PlayButton = 5,
    ActionDeniedButton = 6,
    MissionComplete = 7,
    MessageBoard = 8,
    RadarWarning = 9,
    BoatHit = 10,
    HarborSound = 11,
    // The numbered sounds stand in unbroken runs, so a variant is the run's first number plus its
    // suffix minus one: Seagull_3 is 12 + 3 - 1 = 14. A sound put inside a run would break this.
    Seagull_1 = 12,
    Seagull_2 = 13,
    Seagull_3 = 14,
    Seagull_4 = 15,
    AreaDocking_1 = 16,
    AreaDocking_2 = 17,
    AreaDocking_3 = 18,
    AreaDocking_4 = 19,
    RadioVoice_1 = 20,
    RadioVoice_2 = 21,
    RadioVoice_3 = 22,
    RadioVoice_4 = 23,
    RadioVoice_5 = 24,
    RadioVoice_6 = 25,
    RadioVoice_7 = 26,
};

// Knots, not Metric, is number 0, so a value-initialised setting means knots.
enum class Metrics { Knots = 0, Metric = 1, Imperial = 2 };

// Gamepad comes last so that saved scheme numbers keep their meaning.
enum class InputOptions { Keyboard = 0, Wheel = 1, Arrows = 2, Tilt = 3, Gamepad = 4 };

// The numbers rise with the quality, so levels can be compared by order.
enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

enum class SuportedLanguages { EN = 0, FR = 1, ES = 2, DE = 3, IT = 4, PT = 5 };

template <> struct EnumNames<AllPorts> {
    // With fewer texts than the declared 27 the array still compiles and its tail holds empty
    // strings; with more it does not compile. The rows hold nine each, so TelAviv, number 24, is
    // the seventh text of the third row (18 + 6).
    static constexpr std::array<std::string_view, 27> names = {
        "Alexandria", "Venice",      "Palermo", "Palma",    "Rome",     "Europa",   "Callisto", "Malaga", "Barcelona",
        "Valencia",   "Carrack",     "Beirut",  "Alicante", "Victoria", "Tripoli",  "Larnaca",  "Nice",   "Crete",
        "Athens",     "LittleDotty", "Algiers", "Hyperion", "Tunis",    "Istanbul", "TelAviv",  "Split",  "Bari"};
};

template <> struct EnumNames<DockingMode> {
    static constexpr std::array<std::string_view, 3> names = {"None", "Captain", "Autodocking"};
};

template <> struct EnumNames<SpeedBoostCategory> {
    static constexpr std::array<std::string_view, 3> names = {"Coins", "VideoReward", "Credits"};
};

template <> struct EnumNames<SpeedBoostState> {
    static constexpr std::array<std::string_view, 4> names = {
        "CannotUse", "NotBoughtCanUse", "BoughtAndCanUseAndNotActive", "BoughtAndCanUseAndActive"};
};

template <> struct EnumNames<LoadGameOptions> {
    static constexpr std::array<std::string_view, 4> names = {"Default", "NewGame", "LoadFromCheckpoint",
                                                              "BoatChanged"};
};

template <> struct EnumNames<Operation> {
    static constexpr std::array<std::string_view, 3> names = {"Save", "Load", "Login"};
};
template <> struct EnumNames<ResultOperation> {
    static constexpr std::array<std::string_view, 3> names = {"Waiting", "Success", "Fail"};
};

template <> struct EnumNames<ShowOneTime> {
    static constexpr std::array<std::string_view, 12> names = {
        "TutorialControlSelect", "TutorialSelectMission", "TutorialAcceleration",  "CloseButtonSelectmission",
        "TutorialRadar",         "TutorialSkipTime",      "TutorialParking",       "TutorialSideEngines",
        "TutorialAnchor",        "TutorialBuySpeedboost", "TutorialUseSpeedboost", "TutorialLicense"};
};

template <> struct EnumNames<FreeCoinsCategory> {
    static constexpr std::array<std::string_view, 4> names = {"InstallGame", "SubscribeYoutube", "SubscribeInstagram",
                                                              "LikeFacebook"};
};

template <> struct EnumNames<FlagsEnum> {
    static constexpr std::array<std::string_view, 30> names = {
        "Tolvek",    "Austria",  "Belgium",  "Bulgaria", "Czech",     "Denmark",       "Finland", "Germany",
        "Greece",    "Hungary",  "Iceland",  "Ireland",  "Lithuania", "Norway",        "Poland",  "Romania",
        "Serbia",    "Slovakia", "Slovenia", "Spain",    "Ukraine",   "UnitedKingdom", "ACMilan", "Arsenal",
        "Barcelona", "Chelsea",  "Inter",    "Juventus", "Lyon",      "Manchester"};
};

template <> struct EnumNames<TextPosition> { static constexpr std::array<std::string_view, 1> names = {"Body"}; };

template <> struct EnumNames<SoundNames> {
    // Six texts to a row: RadioVoice_1, number 20, is the third of the fourth row (18 + 2).
    static constexpr std::array<std::string_view, 27> names = {
        "PopupOpen",          "PopupClose",      "ButtonGenericTap", "PayButton",    "ReceiveMoney",  "PlayButton",
        "ActionDeniedButton", "MissionComplete", "MessageBoard",     "RadarWarning", "BoatHit",       "HarborSound",
        "Seagull_1",          "Seagull_2",       "Seagull_3",        "Seagull_4",    "AreaDocking_1", "AreaDocking_2",
        "AreaDocking_3",      "AreaDocking_4",   "RadioVoice_1",     "RadioVoice_2", "RadioVoice_3",  "RadioVoice_4",
        "RadioVoice_5",       "RadioVoice_6",    "RadioVoice_7"};
};

template <> struct EnumNames<Metrics> {
    static constexpr std::array<std::string_view, 3> names = {"Knots", "Metric", "Imperial"};
};

template <> struct EnumNames<InputOptions> {
    static constexpr std::array<std::string_view, 5> names = {"Keyboard", "Wheel", "Arrows", "Tilt", "Gamepad"};
};

template <> struct EnumNames<QualityLevel> {
    static constexpr std::array<std::string_view, 3> names = {"Low", "Medium", "High"};
};

template <> struct EnumNames<SuportedLanguages> {
    static constexpr std::array<std::string_view, 6> names = {"EN", "FR", "ES", "DE", "IT", "PT"};
};

} // namespace portolan
