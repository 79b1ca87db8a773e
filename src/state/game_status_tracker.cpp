/*
 * Holds the game and player records in memory, answers questions about them and moves them to and
 * from disk. Setters change a record and raise a shared flag, and SaveGameStatus later uses that
 * flag to decide whether to write. LoadGameStatus should run before play, since it replaces both
 * records and decides whether saving is allowed at all. Ship edits go through SelectedBoatEntry,
 * which relies on SelectedBoat and may therefore buy the default ship on the way. Changing the
 * current port or taking over a whole player record saves at once, while the other setters wait
 * for a later save.
 */
#include "state/game_status_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "common/player_state_lookup.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/save_package.h"
#include "state/boat_characteristic.h"

namespace portolan {
namespace {

// Narrows a 64-bit sum to int by pinning it at the nearest limit, so a total of 2147483650 becomes
// 2147483647 instead of wrapping to a negative number.
int SaturateToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Registers a search, not this object's address. The lambda captures nothing and looks for a
// tracker when it is called, so the lookup holds no pointer that could outlive this component.
void GameStatusTracker::Awake() {
    RegisterPlayerStateLookup(PlayerStateSource::AnyTracker,
                              []() -> GameStatusTracker* { return FindObjectOfType<GameStatusTracker>(true); });
}

const std::string& GameStatusTracker::DataFolder() const {
    return dataFolder_.empty() ? Application::PersistentDataPath() : dataFolder_;
}

std::string GameStatusTracker::GameFilePath() const {
    return DataFolder() + "/" + std::string(gameFileName);
}
std::string GameStatusTracker::PlayerFilePath() const {
    return DataFolder() + "/" + std::string(playerFileName);
}

// The sound hook is optional. Calling an empty std::function throws, so the test lets money change
// hands with no sound manager plugged in.
void GameStatusTracker::PlaySound(SoundNames sound) const {
    if (soundPlayer_) soundPlayer_(sound);
}

// Spending is booked when the amount goes down, income otherwise (also for no change).
void GameStatusTracker::BookMoney(int& held, IncomeOverview& balance, int value) {
    // Widened before subtracting, because the gap between two ints can exceed int range. With 500
    // held and a new value of 300 the difference is -200, and subtracting that from spending
    // raises it by 200; a new value of 650 would add 150 to income instead.
    const std::int64_t difference = std::int64_t(value) - std::int64_t(held);
    if (difference < 0) {
        PlaySound(SoundNames::PayButton);
        balance.spending = SaturateToInt(std::int64_t(balance.spending) - difference);
    } else {
        PlaySound(SoundNames::ReceiveMoney);
        balance.income = SaturateToInt(std::int64_t(balance.income) + difference);
    }
    // Stored after the difference is taken. Assigning earlier would make the difference 0 and book
    // nothing, as held refers to the live field in the player record.
    held = value;
    MarkDirty();
}

// Takes the new total, not an amount to add. Loading and SetUserSavedProperties replace the whole
// record without passing through here, so restored money is neither booked as income nor heard.
void GameStatusTracker::SetTotalCoins(int value) {
    BookMoney(savedPlayerProperties.totalCoins, savedPlayerProperties.coinsCurrentBalance, value);
}

void GameStatusTracker::SetTotalCredits(int value) {
    BookMoney(savedPlayerProperties.totalCredits, savedPlayerProperties.creditsCurrentBalance, value);
}

// The plain setters from here on store the value as it comes, with no range check, sound or
// booking.
void GameStatusTracker::SetTotalXP(int value) {
    savedPlayerProperties.totalXp = value;
    MarkDirty();
}
// Kept apart from the purse: SetTotalCredits does not touch this figure, so a caller that pays out
// credits has to raise both. The same holds for coins.
void GameStatusTracker::SetAllTimeCredits(int value) {
    savedPlayerProperties.allTimeCredits = value;
    MarkDirty();
}
void GameStatusTracker::SetAllTimeCoins(int value) {
    savedPlayerProperties.allTimeCoins = value;
    MarkDirty();
}
void GameStatusTracker::SetJobsDone(int value) {
    savedPlayerProperties.jobsDone = value;
    MarkDirty();
}
void GameStatusTracker::SetMissionXP(int value) {
    savedPlayerProperties.missionXP = value;
    MarkDirty();
}
void GameStatusTracker::SetBonusXP(int value) {
    savedPlayerProperties.bonusXP = value;
    MarkDirty();
}
void GameStatusTracker::SetDistanceTraveled(float value) {
    savedPlayerProperties.distanceTraveled = value;
    MarkDirty();
}

void GameStatusTracker::SetBoatSerializableTransform(const SerializableTransform& value) {
    savedPlayerProperties.boatTransform = value;
    MarkDirty();
}

void GameStatusTracker::SetMapSerializableTransform(const SerializableTransform& value) {
    savedPlayerProperties.mapTransform = value;
    MarkDirty();
}

void GameStatusTracker::SetBoatVelocity(const Vector3& value) {
    savedPlayerProperties.boatVelocity = value;
    MarkDirty();
}
void GameStatusTracker::SetMainAcceleration(float value) {
    savedPlayerProperties.accMainPercent = value;
    MarkDirty();
}
void GameStatusTracker::SetFrontAcceleration(float value) {
    savedPlayerProperties.accFrontPercent = value;
    MarkDirty();
}
void GameStatusTracker::SetBackAcceleration(float value) {
    savedPlayerProperties.accBackPercent = value;
    MarkDirty();
}
void GameStatusTracker::SetDockingMode(::portolan::DockingMode value) {
    savedPlayerProperties.dockingMode = value;
    MarkDirty();
}
void GameStatusTracker::SetBoatRPM(float value) {
    savedPlayerProperties.RPM = value;
    MarkDirty();
}
void GameStatusTracker::SetBoatLights(bool value) {
    savedPlayerProperties.lightsOn = value;
    MarkDirty();
}
void GameStatusTracker::SetBoatSpeedBoost(bool value) {
    savedPlayerProperties.haveSpeedBoost = value;
    MarkDirty();
}

void GameStatusTracker::SetSpeedBoostCategory(::portolan::SpeedBoostCategory value) {
    savedPlayerProperties.speedBoostType = value;
    MarkDirty();
}

void GameStatusTracker::SetCoinsCurrentBalance(const IncomeOverview& value) {
    savedPlayerProperties.coinsCurrentBalance = value;
    MarkDirty();
}

void GameStatusTracker::SetCreditsCurrentBalance(const IncomeOverview& value) {
    savedPlayerProperties.creditsCurrentBalance = value;
    MarkDirty();
}

void GameStatusTracker::SetCoinsPreviousBalance(const IncomeOverview& value) {
    savedPlayerProperties.coinsPreviousBalance = value;
    MarkDirty();
}

void GameStatusTracker::SetCreditsPreviousBalance(const IncomeOverview& value) {
    savedPlayerProperties.creditsPreviousBalance = value;
    MarkDirty();
}

// The current figures must be copied to the previous period before they are zeroed; in the other
// order both periods would end at 0 / 0. Purse totals stay as they are.
void GameStatusTracker::RollOverIncomePeriod() {
    SetCoinsPreviousBalance(savedPlayerProperties.coinsCurrentBalance);
    SetCreditsPreviousBalance(savedPlayerProperties.creditsCurrentBalance);
    SetCoinsCurrentBalance(IncomeOverview{});
    SetCreditsCurrentBalance(IncomeOverview{});
}

void GameStatusTracker::SetNumberOfGameEntries(int value) {
    savedGameProperties.numberOfGameEnteries = value;
    MarkDirty();
}
void GameStatusTracker::SetRateSeen(bool value) {
    savedGameProperties.rateSeen = value;
    MarkDirty();
}
void GameStatusTracker::SetShareOnFacebook(bool value) {
    savedGameProperties.shareOnFacebook = value;
    MarkDirty();
}

void GameStatusTracker::SetGameTime(Ticks value) {
    savedPlayerProperties.gameTime = value.count();
    MarkDirty();
}
void GameStatusTracker::SetRealGameTime(Seconds value) {
    savedPlayerProperties.realGameTime = value.count();
    MarkDirty();
}

int GameStatusTracker::GetUserXPLevel() const {
    // Guards the division below, since xpToLevelUp is a public field that can be set to 0. With
    // the default of 5000, 12000 points give level 2 and 4999 give level 0.
    if (xpToLevelUp <= 0) return 0;
    return savedPlayerProperties.totalXp / xpToLevelUp;
}

// A read that can change state, which is why it is not const: with no usable name stored it may
// buy a ship, and it then records the selection and marks the record dirty. GetBoatCategory,
// SaveMission and the ship setters inherit this effect.
BoatName GameStatusTracker::SelectedBoat() {
    const std::string& stored = savedPlayerProperties.selectedBoat;
    if (!stored.empty()) {
        if (auto boat = Parse<BoatName>(stored, true)) return *boat;
        // Only a damaged or hand-edited file gets here; sail the default ship rather than crash.
        Log::Error("Selected ship '" + stored + "' is not a ship name; selecting " +
                   std::string(ToString(defaultBoat)));
    }
    // A damaged name also lands here, so ownership is tested first; a player who already has the
    // default ship gets it reselected, not a second entry.
    if (!OwnedBoat(defaultBoat)) {
        if (boatPurchaser_) {
            boatPurchaser_(defaultBoat);
        } else {
            // Without a shipyard hook the record is built here, with a full tank, full life and
            // the one flag both owned and flying.
            UpgradeVisual visual;
            visual.currentFlag = FlagsEnum::Tolvek;
            visual.ownedFlags = {FlagsEnum::Tolvek};
            BuyBoat(MyBoat(defaultBoat, visual, maxFuel, maxLife));
        }
    }
    SetSelectedBoat(defaultBoat);
    return defaultBoat;
}

// Ownership is not checked. Selecting a ship that is not in the owned list is accepted here, but
// later calls to SetBoatFuel, SetBoatLife or SetMyBoatVisualUpgrade then log an error and change
// nothing.
void GameStatusTracker::SetSelectedBoat(BoatName boat) {
    savedPlayerProperties.selectedBoat = std::string(ToString(boat));
    MarkDirty();
}

float GameStatusTracker::GetBoatFuel(BoatName boatName) const {
    for (const auto& boat : savedPlayerProperties.owenedBoats)
        if (boat.name == boatName) return boat.fuel;
    // An unowned ship also reads as 0, the same as an empty tank; ask OwnedBoat when the
    // difference matters.
    return 0;
}

// The value lives in the field named damage but counts as life: a new default ship starts at
// maxLife, and SetBoatLife writes to the same field.
float GameStatusTracker::GetBoatLife(BoatName boatName) const {
    for (const auto& boat : savedPlayerProperties.owenedBoats)
        if (boat.name == boatName) return boat.damage;
    return 0;
}

// Finds the owned entry of the selected ship for the setters below; operation only names the
// caller in the log. The pointer goes straight into the vector, so it must not be kept across
// BuyBoat, whose push_back may move the entries.
MyBoat* GameStatusTracker::SelectedBoatEntry(const char* operation) {
    // Resolved before the loop starts, because SelectedBoat may append the default ship to the
    // very vector being walked and so invalidate its iterators.
    const BoatName selected = SelectedBoat();
    for (auto& boat : savedPlayerProperties.owenedBoats)
        if (boat.name == selected) return &boat;
    Log::Error(std::string(operation) + ": the selected ship " + std::string(ToString(selected)) +
               " is not owned; nothing changed");
    return nullptr;
}

void GameStatusTracker::SetBoatFuel(float fuel) {
    if (MyBoat* boat = SelectedBoatEntry("SetBoatFuel")) {
        boat->fuel = fuel;
        MarkDirty();
    }
}

void GameStatusTracker::SetBoatLife(float life) {
    if (MyBoat* boat = SelectedBoatEntry("SetBoatLife")) {
        boat->damage = life;
        MarkDirty();
    }
}

// Returns a copy, so editing the result changes nothing until it is handed to
// SetMyBoatVisualUpgrade, which writes to the selected ship and not to the one named here.
std::optional<UpgradeVisual> GameStatusTracker::GetMyBoatVisualUpgrade(BoatName boatName) const {
    for (const auto& boat : savedPlayerProperties.owenedBoats)
        if (boat.name == boatName) return boat.upgradeVisual;
    return std::nullopt;
}

void GameStatusTracker::SetMyBoatVisualUpgrade(const UpgradeVisual& upgr) {
    if (MyBoat* boat = SelectedBoatEntry("SetMyBoatVisualUpgrade")) {
        boat->upgradeVisual = upgr;
        MarkDirty();
    }
}

// Appends without looking for an existing entry. Lookups by name stop at the first match, so
// callers should test OwnedBoat beforehand, as SelectedBoat does.
void GameStatusTracker::BuyBoat(const MyBoat& boat) {
    savedPlayerProperties.owenedBoats.push_back(boat);
    MarkDirty();
}

bool GameStatusTracker::OwnedBoat(BoatName boatName) const {
    for (const auto& boat : savedPlayerProperties.owenedBoats)
        if (boat.name == boatName) return true;
    return false;
}

BoatCategory GameStatusTracker::GetBoatCategory() {
    const BoatName selected = SelectedBoat();
    if (const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(selected)) return row->boatCategory;
    return BoatCategory::Tanker;
}

void GameStatusTracker::SetCurrentPort(std::string_view portName) {
    const auto port = Parse<AllPorts>(portName);
    if (!port) {
        Log::Error("SetCurrentPort: '" + std::string(portName) + "' is not a port name; current port unchanged");
        return;
    }
    savedPlayerProperties.currentPort = std::string(ToString(*port));
    MarkDirty();
    // An unforced save is enough, as the line above has just raised the flag. It also writes other
    // changes still waiting.
    SaveGameStatus(false);
}

std::string GameStatusTracker::GetCurrentPort() const {
    // The default port is only reported, not stored. HasSave takes a non-empty currentPort as a
    // sign of progress, so storing it here would make a fresh record look like a game under way.
    if (savedPlayerProperties.currentPort.empty()) return std::string(ToString(defaultPort));
    return savedPlayerProperties.currentPort;
}

void GameStatusTracker::SaveMission(bool hasDestination, AllPorts portName, int prize, float missionDistance) {
    missionInfo.clear();
    // An empty destination is what ActiveMission reads as no job. In that case portName is
    // ignored, but prize, distance and category are still overwritten.
    savedPlayerProperties.destinationPort = hasDestination ? std::string(ToString(portName)) : std::string();
    savedPlayerProperties.prize = prize;
    // Truncated like a cast; NaN or a distance beyond int range must not become undefined behaviour.
    int distance = 0;
    // NaN and both infinities leave the distance at 0. Finite values are held within 9.0e18, which
    // fits in 64 bits, before the cast: 12.9 is stored as 12, and 1e10 ends at 2147483647.
    if (std::isfinite(missionDistance))
        distance = SaturateToInt(std::int64_t(std::clamp(double(missionDistance), -9.0e18, 9.0e18)));
    savedPlayerProperties.missionDistance = distance;
    // Taken from the ship selected at this moment, so choose the ship before recording the job.
    savedPlayerProperties.missionCategory = GetBoatCategory();
    MarkDirty();
}

void GameStatusTracker::AddFreeCoinsCategory(FreeCoinsCategory category) {
    if (FreeCoinsWasGived(category)) return;
    savedGameProperties.freeCoinsGived.push_back(category);
    MarkDirty();
}

bool GameStatusTracker::FreeCoinsWasGived(FreeCoinsCategory category) const {
    const auto& given = savedGameProperties.freeCoinsGived;
    return std::find(given.begin(), given.end(), category) != given.end();
}

void GameStatusTracker::AddTimeToTimeHolder(const std::string& timeName, const std::string& time,
                                            const std::string& expireTime) {
    // Names are not made unique. Reading and deleting both act on the first entry with the name,
    // so delete an old countdown before starting it again, or the old time keeps being returned.
    savedPlayerProperties.timeHolder.emplace_back(timeName, time, expireTime);
    MarkDirty();
}

void GameStatusTracker::DeleteTimeFromTimeHolder(const std::string& timeName) {
    auto& holders = savedPlayerProperties.timeHolder;
    auto it = std::find_if(holders.begin(), holders.end(), [&](const TimeHolder& h) { return h.timeName == timeName; });
    if (it == holders.end()) return;
    holders.erase(it);
    MarkDirty();
}

bool GameStatusTracker::CheckIfExistInTimeHolder(const std::string& timeName) const {
    const auto& holders = savedPlayerProperties.timeHolder;
    return std::any_of(holders.begin(), holders.end(), [&](const TimeHolder& h) { return h.timeName == timeName; });
}

std::string GameStatusTracker::GetValueFromKeyTimeHodler(const std::string& timeName) const {
    for (const auto& holder : savedPlayerProperties.timeHolder)
        if (holder.timeName == timeName) return holder.time;
    Log::Error("No saved countdown named '" + timeName + "'");
    return {};
}

bool GameStatusTracker::CanShow(ShowOneTime item) const {
    const auto& seen = savedPlayerProperties.showOneTime;
    return std::find(seen.begin(), seen.end(), item) == seen.end();
}

void GameStatusTracker::MarkAsSeen(ShowOneTime item) {
    if (!CanShow(item)) return;
    savedPlayerProperties.showOneTime.push_back(item);
    MarkDirty();
}

// The anchor mark goes with the rest, so afterwards HasSave depends on progress alone.
void GameStatusTracker::ResetTutorial() {
    if (savedPlayerProperties.showOneTime.empty()) return;
    savedPlayerProperties.showOneTime.clear();
    MarkDirty();
}

void GameStatusTracker::SetUserSavedProperties(const SavedPlayerProperties& record) {
    savedPlayerProperties = record;
    MarkDirty();
    SaveGameStatus(false);
}

// The result tells whether the file may be written over later, not whether a record was found: a
// missing file, or a damaged one with a copy kept, still gives true. When it is false, target
// holds defaults. The template can stay in this source file because both of its uses are in
// LoadGameStatus.
template <class T> bool GameStatusTracker::LoadRecord(const std::string& path, T& target) {
    SaveFileReport<T> report = SavePackage::Instance().Inspect<T>(path, encrypted);
    switch (report.state) {
    case SaveFileState::Ok:
        target = std::move(report.record);
        return true;
    case SaveFileState::Missing:
        target = T{};
        Log::Info("No save file at " + path + "; starting from defaults");
        return true;
    case SaveFileState::Unreadable:
        // Not damaged, only out of reach: starting over would write defaults over progress that
        // is still there.
        target = T{};
        loadFailure_ = "The save file " + path + " cannot be read (" + report.message +
                       "); fix its permissions or the disk and start again. Nothing was changed.";
        Log::Error(loadFailure_);
        return false;
    case SaveFileState::Corrupt:
    case SaveFileState::Repaired:
        break;
    }
    // Damaged: keep a copy under a new name before anything is written over it.
    const std::string_view bytes(reinterpret_cast<const char*>(report.bytes.data()), report.bytes.size());
    std::string error;
    const std::optional<std::string> kept = Files::WriteNumberedCopy(path + ".corrupt", bytes, &error);
    if (!kept) {
        target = T{};
        loadFailure_ = "The save file " + path + " is damaged and no copy of it could be kept (" + error +
                       "); start again once the folder is writable. Nothing was changed.";
        Log::Error(loadFailure_);
        return false;
    }
    if (report.state == SaveFileState::Corrupt) {
        // The copy is on disk, so the damaged original can go; the next start then does not keep
        // the same damage a second time.
        std::remove(path.c_str());
        target = T{};
        Log::Error("Save file " + path + " could not be read (" + report.message + "); kept as " + *kept +
                   ", starting from defaults");
        return true;
    }
    for (const std::string& line : report.repairs)
        Log::Warning(line);
    target = std::move(report.record);
    // Raises the flag so that the next save puts the repaired record on disk; until then the file
    // keeps its damage, and another start would repair and copy it again. The corrupt case needs
    // no flag, since its file is removed and a missing file gives the same defaults.
    MarkDirty();
    Log::Warning("Save file " + path + " had " + std::to_string(report.repairs.size()) +
                 " damaged value(s), now repaired; the original is kept as " + *kept);
    return true;
}

bool GameStatusTracker::LoadGameStatus() {
    loadFailure_.clear();
    const bool game = LoadRecord(GameFilePath(), savedGameProperties);
    // Runs even if the game file failed, so both records are set either way. If both fail,
    // LoadFailure keeps the player file's message, which replaces the first.
    const bool player = LoadRecord(PlayerFilePath(), savedPlayerProperties);
    // One failed file blocks both, because a save writes the pair together. A later call that
    // succeeds lifts the block.
    savesBlocked_ = !(game && player);
    return !savesBlocked_;
}

void GameStatusTracker::SaveGameStatus(bool forceSave) {
    if (!saveGameRequested && !forceSave) return;
    // Comes after the dirty test, so the warning appears only when there was something to write,
    // and even a forced save stops here. The flag stays raised.
    if (savesBlocked_) {
        Log::Warning("Save skipped: the save files could not be read at start-up and are left as they are");
        return;
    }
    // The flag clears only when both files are written: clearing it after the first file alone
    // would let a failed player file be skipped by the next save request.
    bool allWritten = true;
    // Only ever lowers allWritten, so a success on the second file cannot hide a failure on the
    // first. It captures a local by reference and the result is read right after the two calls, so
    // Save has to report before it returns.
    auto complete = [&](SaveResultCode result, const std::string& message) {
        if (result != SaveResultCode::Success) {
            Log::Error(message);
            allWritten = false;
        }
    };
    SavePackage::Instance().Save(savedGameProperties, GameFilePath(), complete, encrypted);
    SavePackage::Instance().Save(savedPlayerProperties, PlayerFilePath(), complete, encrypted);
    saveGameRequested = !allWritten;
}

// Tutorial marks alone do not decide it, so a player who quits before the first berth still
// finds Continue, and a new game asks before it clears the record.
bool GameStatusTracker::HasSave() const {
    const SavedPlayerProperties& p = savedPlayerProperties;
    // The ships owned are no sign: reading the selected ship grants the default one.
    bool progress = !p.currentPort.empty() || !p.destinationPort.empty() || p.boatTransform.position != Vector3{} ||
                    p.totalCoins != 0 || p.allTimeCoins > 0 || p.allTimeCredits > 0 || p.totalXp > 0 ||
                    p.jobsDone > 0 || p.realGameTime > 0;
    // The anchor mark is enough on its own, even with no progress; other one-time marks do not
    // count.
    return progress || !CanShow(ShowOneTime::TutorialAnchor);
}

void GameStatusTracker::ClearProgress() {
    savedPlayerProperties = SavedPlayerProperties{};
    // Forced because replacing the record does not raise the flag. If writing fails,
    // SaveGameStatus raises it, and the next request tries again.
    SaveGameStatus(true);
}

} // namespace portolan
