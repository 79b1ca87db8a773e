#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "state/mission_info.h"
#include "state/saved_game_properties.h"
#include "state/saved_player_properties.h"

namespace portolan {

/// The one store of everything the game remembers about the player, on the root object.
/// Writers only mark it dirty (saveGameRequested); SaveGameStatus writes the "Game" and "Player"
/// files in the data folder. Main thread only.
class GameStatusTracker : public Component {
public:
    /// A span of the in-game clock in 100-nanosecond ticks.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Seconds = std::chrono::duration<double>;
    /// Plays a one-shot interface sound; the sound manager plugs in here.
    using SoundPlayer = std::function<void(SoundNames)>;
    /// Creates the ownership record of a ship and selects it; the shipyard manager plugs in here.
    using BoatPurchaser = std::function<void(BoatName)>;

    static constexpr float maxFuel = 1600;
    static constexpr float maxLife = 100;
    static inline bool encrypted = true;
    static constexpr std::string_view gameFileName = "Game";
    static constexpr std::string_view playerFileName = "Player";

    AllPorts defaultPort = AllPorts::Athens;
    BoatName defaultBoat = BoatName::Tanker_Ship_0;
    int xpToLevelUp = 5000;
    // Not saved: live only while the application runs.
    BoatCategory boatCategoryMissing = BoatCategory::Tanker;
    bool buyBoatCategoryMissing = false;
    /// The job waiting for a ship of another category.
    std::optional<MissionInfo> missionCategoryMissing;
    /// The jobs offered at the port; built by the job list, emptied by SaveMission.
    std::vector<MissionInfo> missionInfo;
    LoadGameOptions currentLoadingOption = LoadGameOptions::NewGame;
    Operation saveLoadCloudOperation = Operation::Save;

    SavedGameProperties savedGameProperties;
    SavedPlayerProperties savedPlayerProperties;
    bool saveGameRequested = false;

    GameStatusTracker() = default;
    explicit GameStatusTracker(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

    /// Lets the modules below find a tracker in the loaded scenes (FindPlayerState).
    void Awake() override;

    /// Folder that holds the two save files; the application's persistent data folder unless set.
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    const std::string& DataFolder() const;
    std::string GameFilePath() const;
    std::string PlayerFilePath() const;
    void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }
    void SetBoatPurchaser(BoatPurchaser purchaser) { boatPurchaser_ = std::move(purchaser); }

    // Money: setters play the pay or receive sound and book the difference in the current period.
    int TotalCoins() const { return savedPlayerProperties.totalCoins; }
    void SetTotalCoins(int value);
    int TotalCredits() const { return savedPlayerProperties.totalCredits; }
    void SetTotalCredits(int value);

    int TotalXP() const { return savedPlayerProperties.totalXp; }
    void SetTotalXP(int value);
    int AllTimeCredits() const { return savedPlayerProperties.allTimeCredits; }
    void SetAllTimeCredits(int value);
    int AllTimeCoins() const { return savedPlayerProperties.allTimeCoins; }
    void SetAllTimeCoins(int value);
    int JobsDone() const { return savedPlayerProperties.jobsDone; }
    void SetJobsDone(int value);
    int MissionXP() const { return savedPlayerProperties.missionXP; }
    void SetMissionXP(int value);
    int BonusXP() const { return savedPlayerProperties.bonusXP; }
    void SetBonusXP(int value);
    float DistanceTraveled() const { return savedPlayerProperties.distanceTraveled; }
    void SetDistanceTraveled(float value);
    const SerializableTransform& BoatSerializableTransform() const { return savedPlayerProperties.boatTransform; }
    void SetBoatSerializableTransform(const SerializableTransform& value);
    const SerializableTransform& MapSerializableTransform() const { return savedPlayerProperties.mapTransform; }
    void SetMapSerializableTransform(const SerializableTransform& value);
    Vector3 BoatVelocity() const { return savedPlayerProperties.boatVelocity; }
    void SetBoatVelocity(const Vector3& value);
    float MainAcceleration() const { return savedPlayerProperties.accMainPercent; }
    void SetMainAcceleration(float value);
    float FrontAcceleration() const { return savedPlayerProperties.accFrontPercent; }
    void SetFrontAcceleration(float value);
    float BackAcceleration() const { return savedPlayerProperties.accBackPercent; }
    void SetBackAcceleration(float value);
    ::portolan::DockingMode DockingMode() const { return savedPlayerProperties.dockingMode; }
    void SetDockingMode(::portolan::DockingMode value);
    float BoatRPM() const { return savedPlayerProperties.RPM; }
    void SetBoatRPM(float value);
    bool BoatLights() const { return savedPlayerProperties.lightsOn; }
    void SetBoatLights(bool value);
    bool BoatSpeedBoost() const { return savedPlayerProperties.haveSpeedBoost; }
    void SetBoatSpeedBoost(bool value);
    ::portolan::SpeedBoostCategory SpeedBoostCategory() const { return savedPlayerProperties.speedBoostType; }
    void SetSpeedBoostCategory(::portolan::SpeedBoostCategory value);
    const IncomeOverview& CoinsCurrentBalance() const { return savedPlayerProperties.coinsCurrentBalance; }
    void SetCoinsCurrentBalance(const IncomeOverview& value);
    const IncomeOverview& CreditsCurrentBalance() const { return savedPlayerProperties.creditsCurrentBalance; }
    void SetCreditsCurrentBalance(const IncomeOverview& value);
    const IncomeOverview& CoinsPreviousBalance() const { return savedPlayerProperties.coinsPreviousBalance; }
    void SetCoinsPreviousBalance(const IncomeOverview& value);
    const IncomeOverview& CreditsPreviousBalance() const { return savedPlayerProperties.creditsPreviousBalance; }
    void SetCreditsPreviousBalance(const IncomeOverview& value);
    /// Closes the accounting period: current records become the previous ones, new ones start at 0 / 0.
    void RollOverIncomePeriod();

    int NumberOfGameEntries() const { return savedGameProperties.numberOfGameEnteries; }
    void SetNumberOfGameEntries(int value);
    bool RateSeen() const { return savedGameProperties.rateSeen; }
    void SetRateSeen(bool value);
    bool ShareOnFacebook() const { return savedGameProperties.shareOnFacebook; }
    void SetShareOnFacebook(bool value);

    Ticks GameTime() const { return Ticks(savedPlayerProperties.gameTime); }
    void SetGameTime(Ticks value);
    Seconds RealGameTime() const { return Seconds(savedPlayerProperties.realGameTime); }
    void SetRealGameTime(Seconds value);

    /// Whole levels of experience (0 below xpToLevelUp points).
    int GetUserXPLevel() const;
    /// The selected ship; with none recorded, the default ship is bought, selected and returned.
    BoatName SelectedBoat();
    void SetSelectedBoat(BoatName boat);
    /// A job is under way (a destination is stored).
    bool ActiveMission() const { return !savedPlayerProperties.destinationPort.empty(); }

    float GetBoatFuel(BoatName boatName) const;
    void SetBoatFuel(float fuel);
    float GetBoatLife(BoatName boatName) const;
    void SetBoatLife(float life);
    std::optional<UpgradeVisual> GetMyBoatVisualUpgrade(BoatName boat) const;
    void SetMyBoatVisualUpgrade(const UpgradeVisual& upgr);
    void BuyBoat(const MyBoat& boat);
    int GetMyOwnedBoatNumber() const { return int(savedPlayerProperties.owenedBoats.size()); }
    bool OwnedBoat(BoatName boatName) const;
    BoatCategory GetBoatCategory();

    /// Stores the port by member name and saves; an unknown name is logged and ignored.
    void SetCurrentPort(std::string_view portName);
    std::string GetCurrentPort() const;
    const std::string& GetDestinationPort() const { return savedPlayerProperties.destinationPort; }
    BoatCategory GetMissionCategory() const { return savedPlayerProperties.missionCategory; }
    int GetCurrentMissionPrize() const { return savedPlayerProperties.prize; }
    float GetCurrentMissionDistance() const { return float(savedPlayerProperties.missionDistance); }
    /// Records the job taken (or, with hasDestination false, that none is under way). No save.
    void SaveMission(bool hasDestination, AllPorts portName, int prize, float missionDistance);

    void AddFreeCoinsCategory(FreeCoinsCategory category);
    bool FreeCoinsWasGived(FreeCoinsCategory category) const;

    void AddTimeToTimeHolder(const std::string& timeName, const std::string& time, const std::string& expireTime);
    void DeleteTimeFromTimeHolder(const std::string& timeName);
    bool CheckIfExistInTimeHolder(const std::string& timeName) const;
    /// Start moment of the countdown; "" (logged) when there is no such countdown.
    std::string GetValueFromKeyTimeHodler(const std::string& timeName) const;

    bool CanShow(ShowOneTime item) const;
    /// Marks dirty, so that the next save keeps the mark and a restart does not repeat the step.
    void MarkAsSeen(ShowOneTime item);
    /// Forgets every one-time item (marks dirty): the whole tutorial runs again.
    void ResetTutorial();

    SavedPlayerProperties& GetUserSavedProperties() { return savedPlayerProperties; }
    SavedGameProperties& GetSavedGameProperties() { return savedGameProperties; }
    /// Takes a whole progress record (a cloud copy) and saves.
    void SetUserSavedProperties(const SavedPlayerProperties& record);

    /// Reads both files. A missing file gives defaults; a damaged one is first copied to the next
    /// free "<name>.corrupt-N", then replaced by defaults (unusable) or by its repaired record.
    /// False when a save file exists but cannot be read: the game must stop, and saves are refused
    /// so that nothing is written over the file. LoadFailure() then says why.
    bool LoadGameStatus();
    const std::string& LoadFailure() const { return loadFailure_; }
    /// Writes both files when something changed or when forced.
    void SaveGameStatus(bool forceSave);
    /// A new game would lose something: progress in the record, or the anchor tutorial was shown.
    bool HasSave() const;
    /// A fresh progress record, written at once; the game record is kept.
    void ClearProgress();

private:
    void MarkDirty() { saveGameRequested = true; }
    void PlaySound(SoundNames sound) const;
    void BookMoney(int& held, IncomeOverview& balance, int value);
    MyBoat* SelectedBoatEntry(const char* operation);
    template <class T> bool LoadRecord(const std::string& path, T& target);

    std::string dataFolder_;
    std::string loadFailure_;
    bool savesBlocked_ = false;
    SoundPlayer soundPlayer_;
    BoatPurchaser boatPurchaser_;
};

} // namespace portolan
