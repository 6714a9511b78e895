/*
 * Keeps the player's record in step between the local preferences and the back-end account, and
 * carries the name, the score and the leaderboard along with it. start() merges the local copy
 * into Gdata first and then asks for a login; the login's answer either uploads the record for a
 * new account or fetches the cloud copy and merges that too. Both merges run through updateFrom(),
 * which ends in SendGameData(), so a merged record is written back to the preferences and offered
 * to the server. IsLogin, set by the login handlers, gates the score and leaderboard calls.
 * Back-end answers arrive in callbacks that hold a Ref to the manager and do nothing once it is
 * empty.
 */
#include "game/online/cloud_profile_manager.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/world.h"
#include "game/online/leaderboard_manager.h"
#include "game/state/main_menu_link.h"
#include "game/state/stored_form.h"
#include "services/backend/backend_service.h"
#include "services/backend/secure_random.h"

namespace game {

namespace backend = services::backend;

// One key serves both stores: the preferences entry and the user data on the server. updateFrom()
// merges only text that comes under this key.
static constexpr const char* kGameDataKey = "GameData";
// The statistic the login handlers send the score to and the one the leaderboard is fetched for,
// so the two must stay the same name.
static constexpr const char* kTotalScore = "TotalScore";

namespace {

// An answer handler that calls the manager's own, and nothing once the manager has gone.
template <class Answer>
std::function<void(const Answer&)> whileAlive(CloudProfileManager* manager,
                                              void (CloudProfileManager::*handler)(const Answer&)) {
    // The Ref is captured by value and tested when the answer comes, because a raw pointer would
    // dangle if the manager were destroyed in between.
    engine::Ref<CloudProfileManager> self = manager;
    return [self, handler](const Answer& a) {
        if (self) (self.get()->*handler)(a);
    };
}

}  // namespace

void CloudProfileManager::awake() {
    // The start-up scene loaded again brings a second manager: it must not merge, log in
    // or save a second time, so it goes and the registered one stays.
    if (Instance && Instance.get() != this) {
        // start() tests this flag, so the second manager does nothing there even if it is still
        // called after destroy().
        duplicate_ = true;
        world().destroy(&gameObject());
        return;
    }
    Instance = this;
    world().markPersistent(&gameObject());
}

// Gives null when the world has no back-end service. Callers must test it: the fetching calls just
// return, while saving and renaming turn it into NotLoggedIn.
backend::BackendClient* CloudProfileManager::client() {
    auto* service = world().get<backend::BackendService>();
    return service ? &service->client() : nullptr;
}

// The local copy is merged before any login is asked for, so a login handler that uploads the
// record or the score works with the restored one. The three platform flags are independent tests,
// not a choice of one: each flag that is set runs its own branch.
void CloudProfileManager::start() {
    if (duplicate_) return;
    GetSavedSettings();
    backend::BackendClient* c = client();
    if (!c) return;
    if (PC) {
        backend::CustomIdLogin request{customIdOfThisInstallation(), true, TitleID};
        c->loginWithCustomId(request,
                             whileAlive(this, &CloudProfileManager::CustomIdLoginResultCallBack),
                             whileAlive(this, &CloudProfileManager::CustomIdLoginErrorCallBack));
    }
    if (Andriod) {
        // Must come before the request is built, since it fills the DeviceId, DeviceName and OS
        // that go into it.
        GetDeviceID_Name();
        backend::AndroidDeviceLogin request{DeviceId, DeviceName, OS, true, TitleID};
        c->loginWithAndroidDevice(request,
                                  whileAlive(this, &CloudProfileManager::DeviceLoginResultCallBack),
                                  whileAlive(this, &CloudProfileManager::DeviceLoginErrorCallBack));
    }
    if (iOS) {
        // No platform social sign-in exists on this device: the local user is never signed in.
        world().log().info("Login failed");
    }
}

// ---- saving ------------------------------------------------------------------------------

void CloudProfileManager::SendGameData() {
    // The local write is queued before the upload is tried, so an upload that throws, for example
    // because there is no client, costs only the server copy. The catch ends the matter with a log
    // line, and callers never learn of the failure.
    try {
        std::string text = toSavedForm(*Gdata);
        // Saved often (every few seconds, on every cash change): the frame doesn't wait for
        // the disk.
        world().prefs().setStringInBackground(kGameDataKey, text);
        world().log().info(text);
        SaveUserCustomDatatoServer(kGameDataKey, text);
    } catch (const std::exception& e) {
        world().log().info(std::string(",.,.,..,.,.,., Exception././././//") + e.what());
    }
}

void CloudProfileManager::SaveUserCustomDatatoServer(const std::string& key,
                                                     const std::string& value) {
    backend::BackendClient* c = client();
    // A missing client is reported with the same exception as a call refused before login, so a
    // caller needs only one way to handle both.
    if (!c) throw backend::NotLoggedIn();
    engine::Ref<CloudProfileManager> self = this;
    // The key is copied into both callbacks because the reference parameter may be gone by the
    // time the server answers.
    c->updateUserData(
        {{key, value}},
        [self, key](const bool&) {
            if (self) self->world().log().info("User data '" + key + "' saved to the server");
        },
        [self, key](const backend::Error& e) {
            if (self)
                self->world().log().warning("User data '" + key +
                                            "' not saved to the server: " + e.report());
        });
}

// With no saved entry, Gdata keeps its starting values and nothing is written back at this point.
void CloudProfileManager::GetSavedSettings() {
    if (world().prefs().hasKey(kGameDataKey))
        updateFrom(world().prefs().getString(kGameDataKey), kGameDataKey, "local");
    else
        world().log().info("No record saved on this device: starting with the starting record");
}

void CloudProfileManager::UpdateDataLocally(const std::string& json, const std::string& key) {
    updateFrom(json, key, "cloud");
}

// Merges a stored copy into Gdata and saves the result. A copy that can't be read at all leaves
// Gdata as it is; one with some bad members is merged without them; a good one is merged whole.
// The source word, "local" or "cloud", only shapes the warning and the name of the file kept
// aside.
void CloudProfileManager::updateFrom(const std::string& json, const std::string& key,
                                     const std::string& source) {
    world().log().info("Updating Data From Server");
    if (key == kGameDataKey && Gdata) {
        std::string error;
        std::optional<StoredCopy> stored = readStoredForm(json, &error);
        // A copy can be readable and still have members that don't fit. Their names then replace
        // the reader's own error text, joined by commas: Cash and Paintings give "Cash,
        // Paintings". A non-empty error below therefore means either kind of damage, and whether
        // stored has a value tells which.
        if (stored && !stored->badMembers.empty()) {
            error.clear();
            for (const auto& m : stored->badMembers)
                error += (error.empty() ? "" : ", ") + m;
        }
        if (!error.empty()) {
            // The save below writes over the copy: keep what was there for the player.
            std::string aside = keepAside(json, source);
            world().log().warning(
                "The " + source + " copy of the record " +
                (stored ? "has members that don't fit (" + error + "): the rest is merged"
                        : "can't be read (" + error + "): the record in memory is kept") +
                (aside.empty() ? "" : "; the copy is kept in " + aside));
        }
        // The merge changes Gdata in place, and what it returns tells the main menu which parts of
        // the screen to refresh.
        if (stored) showMergeOnMainMenu(mergeStoredCopy(*Gdata, *stored));
    }
    // Runs after every outcome, even for another key or an unreadable copy, so keepAside() has to
    // come earlier.
    SendGameData();
}

// Returns the path of the file written, or an empty string when there is no data directory, the
// write fails or all 999 numbers are taken. The caller then leaves the path out of its warning.
std::string CloudProfileManager::keepAside(const std::string& text, const std::string& source) {
    const std::string& dir = world().config().dataDir;
    if (dir.empty()) return {};
    // Never over an earlier one: each damaged copy stays until someone looks at it.
    for (int n = 1; n < 1000; ++n) {
        std::string path = dir + "/GameData." + source + ".unreadable." + std::to_string(n);
        // A file that can be read marks its number as taken. If GameData.cloud.unreadable.1
        // exists, the next damaged cloud copy goes to number 2, while local copies count
        // separately.
        if (engine::readFile(path)) continue;
        std::string why;
        if (engine::writeFileAtomically(path, text, "", why)) return path;
        world().log().warning("The damaged copy could not be kept: " + why);
        // A failed write ends the search, since the next number would go to the same directory.
        return {};
    }
    return {};
}

void CloudProfileManager::showMergeOnMainMenu(const MergeEffects& effects) {
    // Only a live main menu shows what the merge changed.
    MainMenuLink* menu = MainMenuLink::shown.get();
    if (!menu) return;
    if (effects.cashRaised) menu->ShowCash();
    if (effects.setPlayerName) menu->CloseName();
    if (effects.nameTaken) menu->ShowStoredName();
    if (effects.firstTimeCleared) menu->CloseAddCashFirstTime(0);
}

// ---- the account ---------------------------------------------------------------------------

void CloudProfileManager::SetPlayerDisplayName() {
    world().log().info("Setting player display name");
    // The name is copied out of the record here, for UpdatePlayerDisplayName() to send. A missing
    // record or an unset name gives an empty string.
    displayNameRequest_ = Gdata && Gdata->PlayerName ? *Gdata->PlayerName : std::string();
    SendGameData();
}

void CloudProfileManager::UpdatePlayerDisplayName() {
    // Has to run first: it fills displayNameRequest_ and saves the record, which therefore happens
    // even when the server call below is refused.
    SetPlayerDisplayName();
    backend::BackendClient* c = client();
    engine::Ref<CloudProfileManager> self = this;
    try {
        // Thrown inside the try so that a missing client and a refusal by the client end in the
        // same catch.
        if (!c) throw backend::NotLoggedIn();
        c->updateDisplayName(
            displayNameRequest_,
            [self](const std::string& result) {
                if (!self) return;
                self->world().log().info("DisPlay Name Updated Sucessfully" + result);
                // The rows fetched at login still carry the old name: fetch them again so
                // the leaderboard opened next shows the new one.
                self->GetLeaderboard(kTotalScore);
            },
            [self](const backend::Error& e) {
                if (self) self->world().log().info("Update Player Name Error" + e.code);
            });
    } catch (const backend::NotLoggedIn& e) {
        // Refused before any login: the name is not published.
        world().log().info(std::string("Update Player Name Error") + e.what());
    }
}

// Asks the server for the account's user data and passes the value under the given key on to be
// merged. Without a client, before a login or on an error, the record in memory stays untouched.
void CloudProfileManager::GetUserCustomData(const std::string& key) {
    backend::BackendClient* c = client();
    if (!c) return;
    engine::Ref<CloudProfileManager> self = this;
    try {
        c->getUserData(
            _cloudUserIdentifier,
            [self, key](const backend::UserData& data) {
                if (!self) return;
                // No data at all and an empty set are treated alike: there is nothing to merge, so
                // the record is neither changed nor saved.
                if (!data || data->empty()) {
                    self->world().log().info("GetUserData for " +
                                             self->_cloudUserIdentifier.value_or("the player"));
                    self->world().log().info("Null/NO Data Fetching from Server...");
                    return;
                }
                for (const auto& [k, record] : *data)
                    if (k == key) {
                        // This leads through updateFrom() to a save, so the merged record also
                        // goes back up to the server. If the key isn't among the data, the loop
                        // ends with no effect.
                        self->UpdateDataLocally(record.value, key);
                        return;
                    }
            },
            [self](const backend::Error&) {
                if (self) self->world().log().info("Failed to Fetch Data From Server");
            });
    } catch (const backend::NotLoggedIn&) {
        world().log().info("Failed to Fetch Data From Server");
    }
}

void CloudProfileManager::UpdatePlayerStat(const std::string& nameOfStat, int32_t value) {
    // The login handlers set IsLogin before they call this; called earlier, it returns without
    // sending anything or logging.
    if (!IsLogin) return;
    backend::BackendClient* c = client();
    if (!c) return;
    engine::Ref<CloudProfileManager> self = this;
    try {
        c->updateStatistic(
            nameOfStat, value, 0,
            [self](const bool&) {
                if (self) self->world().log().info("Stats Updated Succesfully");
            },
            [self](const backend::Error& e) {
                if (self) self->world().log().info("Sending Stat Failed" + e.report());
            });
    } catch (const backend::NotLoggedIn& e) {
        world().log().info(std::string("Sending Stat Failed") + e.what());
    }
}

namespace {

// An id the logins can send: installationId() makes 32 hex digits; anything of letters,
// digits, '-' and '_' that fits the back-end's limit is taken as it is.
bool isInstallationId(const std::string& id) {
    // An id of 64 characters passes and one of 65 doesn't. The search for a character outside the
    // list must find none, so even a line break at the end of the file makes the id count as
    // damaged.
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of(
               "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") ==
               std::string::npos;
}

}  // namespace

// Looks in memory first, then in the device-id file, and makes a new id only when neither has one.
// The id names the account at login, so losing or changing it leads to a different account.
std::string CloudProfileManager::installationId() {
    if (!installationId_.empty()) return installationId_;
    // Made once per installation, from the system's random source (not the game's seeded
    // one: two installations started with the same seed must not share it).
    std::string file =
        world().config().dataDir.empty() ? "" : world().config().dataDir + "/device-id";
    // Without a data directory nothing is read or saved, and the id made below lasts only for this
    // run.
    auto saved = file.empty() ? std::nullopt : engine::readFile(file);
    // An empty file isn't counted as damaged: it skips this block, gets no warning and is simply
    // written over with a new id.
    if (saved && !saved->empty() && !isInstallationId(*saved)) {
        // A damaged id would make every login fail for good: it is kept aside and the
        // installation gets a new one (and with it a new account).
        std::string aside = file + ".damaged";
        // On POSIX systems the rename replaces an earlier .damaged file, so only the latest is
        // kept. If it fails, the new id is still made and written over the old one.
        bool kept = std::rename(file.c_str(), aside.c_str()) == 0;
        world().log().warning("The installation id in " + file + " is damaged; a new one is made" +
                              (kept ? " and the old one kept in " + aside : ""));
        // Dropping the bad value sends the code below into the branch that makes a new id.
        saved.reset();
    }
    if (saved && !saved->empty()) {
        installationId_ = *saved;
    } else {
        // Sixteen random bytes give the 32 hex digits. If the file can't be written the id still
        // serves this run, but the next start finds none and makes another.
        installationId_ = backend::randomHex(16);
        std::string error;
        if (!file.empty() && !engine::writeFileAtomically(file, installationId_, "", error))
            world().log().warning("The installation id could not be saved: " + error);
    }
    return installationId_;
}

// Joins the configured CustomId and the installation's id, so installations that share a CustomId
// still log in to separate accounts. A CustomId of four letters gives 4 + 1 + 32 = 37 characters.
std::string CloudProfileManager::customIdOfThisInstallation() {
    return CustomId + "-" + installationId();
}

void CloudProfileManager::GetDeviceID_Name() {
    // The installation's own random id stands for the device's.
    DeviceId = installationId();
    // The buffer starts zeroed and its last byte is held back from the call, because gethostname()
    // need not end a cut-off name with a null.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    DeviceName = host;
    struct utsname u {};
    // Gives the system name and release with a space between, such as "Linux 6.1.0". If uname()
    // fails, OS keeps the value it had.
    if (::uname(&u) == 0) OS = std::string(u.sysname) + " " + u.release;
}

void CloudProfileManager::GetLeaderboard(const std::string& stat) {
    world().log().info("HELOOOOOOO WORLD");
    // Before a login nothing is asked for, so the leaderboard view isn't told and the menu's
    // button isn't enabled from here.
    if (!IsLogin) return;
    backend::BackendClient* c = client();
    if (!c) return;
    engine::Ref<CloudProfileManager> self = this;
    try {
        c->getLeaderboard(
            stat, 0, 100,
            [self, stat](const std::optional<std::vector<backend::LeaderboardRow>>& rows) {
                if (self) self->showLeaderboard(stat, rows);
            },
            [self](const backend::Error&) {
                if (self) self->world().log().info("LeaderBoard Failed");
            });
    } catch (const backend::NotLoggedIn&) {
        world().log().info("LeaderBoard Failed");
    }
}

void CloudProfileManager::showLeaderboard(
    const std::string& stat, const std::optional<std::vector<backend::LeaderboardRow>>& rows) {
    // Only an absent list stops here. A list that is present but has no rows goes on: the view
    // receives it empty and the menu's button is still enabled.
    if (!rows) {
        world().log().info("Leader Board is Empty");
        return;
    }
    std::vector<PlayerData> list;
    list.reserve(rows->size());
    for (const backend::LeaderboardRow& r : *rows)
        list.push_back(
            PlayerData{r.displayName, r.playerId, r.position, r.statValue, r.origination});
    // The rows aren't stored in this class, so if no view exists now they are dropped, and a later
    // one needs another fetch.
    if (LeaderboardManager* view = LeaderboardManager::Instance.get())
        view->OnLeaderboardReadyEvent(stat, list);
    if (world().activeSceneName() == "MainMenu")
        if (MainMenuLink* menu = MainMenuLink::shown.get()) menu->EnableLeaderboardButton();
}

// A new account has nothing to merge, so the record in memory is uploaded; an existing one has its
// cloud copy fetched and merged instead.
void CloudProfileManager::CustomIdLoginResultCallBack(const backend::LoginResult& result) {
    if (result.newlyCreated) {
        world().log().info("User Created First Time");
        _cloudUserIdentifier = result.playerId;
        if (world().prefs().getInt("SetPlayerName") == 1)
            UpdatePlayerDisplayName();
        else
            world().log().info("HELOOOOOOOOOOOOOOO");
        SendGameData();
    } else {
        world().log().info("User was Already Created");
        GetUserCustomData(kGameDataKey);
    }
    // Must be set before the next two calls, as both return at once while it is false.
    IsLogin = true;
    UpdatePlayerStat(kTotalScore, Gdata ? Gdata->TotalScores : 0);
    GetLeaderboard(kTotalScore);
}

// A failed login leaves the local record in use; with IsLogin false, the score and leaderboard
// calls do nothing.
void CloudProfileManager::CustomIdLoginErrorCallBack(const backend::Error& error) {
    world().log().info("Custom Login Error" + error.code);
    IsLogin = false;
}

void CloudProfileManager::DeviceLoginResultCallBack(const backend::LoginResult& result) {
    // Read once because both branches need it: unlike the custom-id login, this one also publishes
    // the name for an account that already existed.
    bool namePublished = world().prefs().getInt("SetPlayerName") == 1;
    if (result.newlyCreated) {
        world().log().info("User Created First Time");
        _cloudUserIdentifier = result.playerId;
        if (namePublished)
            UpdatePlayerDisplayName();
        else
            world().log().info("Poping Out Naming Pannel");
        SendGameData();
        IsLogin = true;
    } else {
        world().log().info("User was Already Created");
        GetUserCustomData(kGameDataKey);
        if (namePublished)
            UpdatePlayerDisplayName();
        else
            world().log().info("Poping Out Naming Pannel");
        // Set ahead of the score and the leaderboard fetch, which would otherwise return without
        // sending anything.
        IsLogin = true;
        UpdatePlayerStat(kTotalScore, Gdata ? Gdata->TotalScores : 0);
    }
    GetLeaderboard(kTotalScore);
}

void CloudProfileManager::DeviceLoginErrorCallBack(const backend::Error& error) {
    world().log().info("Andriod Login Failed");
    world().log().info("Error is " + error.message);
    IsLogin = false;
}

// Registers the fields and operations under these strings, and the spelling is part of the name:
// "Andriod" must be changed together with whatever refers to it. The login handlers aren't
// registered, since they are reached only through the callbacks start() passes.
void CloudProfileManager::describe(engine::TypeBuilder<CloudProfileManager>& t) {
    t.field("UserName", &CloudProfileManager::UserName)
        .field("UserPassword", &CloudProfileManager::UserPassword)
        .field("TitleID", &CloudProfileManager::TitleID)
        .field("CustomId", &CloudProfileManager::CustomId)
        .field("PC", &CloudProfileManager::PC)
        .field("Andriod", &CloudProfileManager::Andriod)
        .field("iOS", &CloudProfileManager::iOS)
        .field("IsLogin", &CloudProfileManager::IsLogin)
        .field("DeviceId", &CloudProfileManager::DeviceId)
        .field("DeviceName", &CloudProfileManager::DeviceName)
        .field("OS", &CloudProfileManager::OS)
        .field("_cloudUserIdentifier", &CloudProfileManager::_cloudUserIdentifier)
        .field("Gdata", &CloudProfileManager::Gdata)
        .op("SendGameData", &CloudProfileManager::SendGameData)
        .op("GetSavedSettings", &CloudProfileManager::GetSavedSettings)
        .op("UpdatePlayerDisplayName", &CloudProfileManager::UpdatePlayerDisplayName)
        .op("SetPlayerDisplayName", &CloudProfileManager::SetPlayerDisplayName)
        .op("GetUserCustomData", &CloudProfileManager::GetUserCustomData)
        .op("GetDeviceID_Name", &CloudProfileManager::GetDeviceID_Name)
        .op("GetLeaderboard", &CloudProfileManager::GetLeaderboard)
        .statics("Instance", [] { return Instance; });
}

}  // namespace game
