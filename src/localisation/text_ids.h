/*
 * Builds an enum and a table of its members' names from one macro list, so the two cannot drift
 * apart. PORTOLAN_TEXT_IDS calls the macro it is given once per entry, and each use below passes a
 * different macro to get members, name strings or a count. A text is then found by turning the
 * enum value into its name and comparing that name with the ids of the text table's rows.
 */
#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

// The keys of the text table, in their fixed order; the table is looked up by the member's name.
// clang-format off
#define PORTOLAN_TEXT_IDS(X) \
    X(About) X(PrivacyPolicy) X(Cloud) X(Save) X(Load) X(Login) X(Game) X(Register) X(CoolGames)                     \
    X(TakeALookAtMoreGames) X(Free) X(Coins) X(Install) X(Successful) X(Failed) X(Waiting) X(Settings) X(Units)      \
    X(Language) X(Volume) X(Graphics) X(Resolution) X(Antialiasing) X(On) X(Off) X(Mirror) X(Notifications)          \
    X(Subscribe) X(Follow) X(FollowUs) X(Us) X(Main) X(Front) X(Back) X(Damage) X(Fuel) X(Select) X(Jobs)            \
    X(MissionComplete) X(Statistics) X(Credits) X(Points) X(ParkingQuality) X(Continue) X(Service) X(Repair)         \
    X(YourCoins) X(Refill) X(DockingOptions) X(Auto) X(Captain) X(Dock) X(InfoSOS) X(Rescue) X(SpeedBoost)           \
    X(InfoSpeedBoost) X(Buy) X(Video) X(ChangeBoat) X(InfoChangeBoat) X(Yes) X(No) X(Play) X(SelectYourHomePort)     \
    X(Legend) X(Player) X(DestinationPort) X(OtherPorts) X(DestinationOilRig) X(OtherOilRigs) X(ShallowWater)        \
    X(Text) X(Paint) X(Slot) X(Apply) X(Discard) X(ColorText) X(Write) X(TopSpeed) X(Range) X(Cargo) X(Length)       \
    X(Share) X(GetMoney) X(CustomizeBoat) X(Map) X(Watch) X(DailyReward) X(Shop) X(PlayTime) X(JobsDone)             \
    X(ViewScore) X(SubmitScore) X(Level) X(Achievements) X(DistanceTraveled) X(RateOurGame) X(ItsGreat) X(NeedsWork) \
    X(YourProgressWillBeLost) X(New) X(SteeringMode) X(TiltSensitivity) X(TutorialPause) X(Resume) X(ChooseControl)  \
    X(Welcome) X(GetLicence) X(TiltCalibrateInfo1) X(TiltCalibrateInfo2) X(SetAcceleration) X(TutorialRadar)         \
    X(Direction) X(Path) X(Destination) X(TutorialSkipTime) X(TutorialParking) X(TutorialSideEngines)                \
    X(TutorialAnchor) X(TutorialBuySpeedboost) X(TutorialUseSpeedboost) X(CurrentPosition) X(Navigation)             \
    X(FastForward) X(Throttle) X(Park) X(Tutorial) X(TutorialLicense) X(LicenseAquired) X(OutOfFuel)                 \
    X(EngineFailure) X(DockAreaCleared) X(DockArea) X(MainMenu) X(TutorialReset) X(Weight) X(Flags)                  \
    X(IncomeOverview) X(Finances) X(PreviousMonth) X(CurrentMonth) X(CurrentBalance) X(Income) X(Spending)           \
    X(Balance) X(Bonus) X(SecondInfoChangeBoat) X(Earnings)
// clang-format on

enum class TextIds {
// Members get no explicit values, so they count up from 0 in list order: About is 0, PrivacyPolicy
// is 1.
#define PORTOLAN_TEXT_ID_MEMBER(name) name,
    PORTOLAN_TEXT_IDS(PORTOLAN_TEXT_ID_MEMBER)
#undef PORTOLAN_TEXT_ID_MEMBER
};

template <> struct EnumNames<TextIds> {
// The # operator copies the spelling exactly, and text lookup compares ids exactly. Renaming an
// entry therefore also changes the id it looks for in the text table.
#define PORTOLAN_TEXT_ID_NAME(name) #name,
#define PORTOLAN_TEXT_ID_ONE(name) +1
    // The size expands to 0 +1 +1 and so on, with one +1 per entry, so the array grows with the
    // list.
    static constexpr std::array<std::string_view, 0 PORTOLAN_TEXT_IDS(PORTOLAN_TEXT_ID_ONE)> names = {
        PORTOLAN_TEXT_IDS(PORTOLAN_TEXT_ID_NAME)};
#undef PORTOLAN_TEXT_ID_ONE
#undef PORTOLAN_TEXT_ID_NAME
};

} // namespace portolan
