/*
 * Gives the program-wide flags their starting values and holds the functions that reset, look up
 * and persist them. Being static, a value written in one scene is still there in the next, so code
 * that sets a flag must also see to its clearing. The handled request ids follow a load, edit,
 * save cycle: GetFacebookAppRequests fills the optional list from a JSON array in the preferences,
 * and SaveFacebookAppRequests overwrites that array with the whole list. Load before saving, since
 * a save with nothing loaded stores an empty array.
 */
#include "core/shared_state.h"

#include "platform/core/engine.h"
#include "platform/json/tree.h"
#include "platform/net/network_view.h"
#include "platform/prefs/prefs.h"

using engine::Log;

int Constants::AI_PLAYERS_IN_BATTLE = 0;
bool Constants::isBombEffectEnable = false;
bool Constants::inWater = false;
std::string Constants::AndroidPackageName;
std::string Constants::ITunesAppID;
std::string Constants::AndroidStorePagePrefix;
std::string Constants::IosStorePagePrefix;
std::string Constants::PhotonAppID;
std::string Constants::PhotonChatID;
bool Constants::isMultiplayerSelected = false;
bool Constants::isPrivateModeSelected = false;
std::string Constants::joinCode;
int Constants::coinsCollected = 0;
std::vector<std::string> Constants::friendsIDForStatus;
bool Constants::showLogin = true;
bool Constants::isAutoLoginFirstTime = true;

// Leaves the store and service settings as they are and puts the rest back to the values of their
// definitions above.
void Constants::ResetForTests() {
    AI_PLAYERS_IN_BATTLE = 0;
    isBombEffectEnable = false;
    inWater = false;
    isMultiplayerSelected = false;
    isPrivateModeSelected = false;
    joinCode.clear();
    coinsCollected = 0;
    friendsIDForStatus.clear();
    showLogin = true;
    isAutoLoginFirstTime = true;
}

bool GlobalVariables::isAnimating = false;
bool GlobalVariables::isPause = false;
bool GlobalVariables::isGameEnd = false;
int GlobalVariables::ENVIRONMENT = 1;
bool GlobalVariables::FORREST_SCENE_SELECTED = false;
bool GlobalVariables::DESERT_SCENE_SELECTED = false;
bool GlobalVariables::CAME_FROM_DEEPLINKING = false;
std::string GlobalVariables::MODE_TYPE_DEEPLINKING;
std::string GlobalVariables::INVITOR_NAME_DEEPLINKING;
std::string GlobalVariables::ROOMID_DEEPLINKING;
// The same INT_MAX is put back by Reset_DeeplinkingVariables, so change both together.
int GlobalVariables::PAYOUTCOINS_DEEPLINKING = INT_MAX;
int GlobalVariables::FacebookRequestIndex = -1;
std::optional<std::vector<std::string>> GlobalVariables::FacebookAppRequests;
std::string GlobalVariables::API_KEY_FOR_LOCATIONS;

void GlobalVariables::ResetForTests() {
    isAnimating = false;
    isPause = false;
    isGameEnd = false;
    ENVIRONMENT = 1;
    FORREST_SCENE_SELECTED = false;
    DESERT_SCENE_SELECTED = false;
    Reset_DeeplinkingVariables();
    FacebookRequestIndex = -1;
    // Back to "not loaded", which differs from the empty list that a load without saved ids
    // leaves.
    FacebookAppRequests.reset();
}

// Scans the network views on each call, so the cost grows with their number.
engine::GameObject* GlobalVariables::FindGameObjectByViewId(int viewId) {
    for (engine::NetworkView* view : engine::FindObjectsOfType<engine::NetworkView>()) {
        if (view->viewId == viewId) return &view->gameObject();
    }
    return nullptr;
}

// Ends with a list in place whatever was stored: missing text, text that does not parse and JSON
// that is no array all give an empty list.
void GlobalVariables::GetFacebookAppRequests() {
    const std::string text = engine::Prefs::GetString("FacebookAppRequests", "");
    Log::Info("DEEPLINKING: SavedRequests: " + text);
    if (!text.empty()) {
        if (auto tree = engine::json::Tree::Parse(text); tree && tree->IsArray()) {
            std::vector<std::string> ids;
            bool allText = true;
            for (size_t i = 0; i < tree->Size(); ++i) {
                const auto item = tree->At(i);
                // One item that is not text rejects the whole array: ["a", 5] loads as an empty
                // list, not as "a" alone.
                if (!item.IsString()) allText = false;
                ids.push_back(item.AsString());
            }
            if (allText) {
                FacebookAppRequests = std::move(ids);
                return;
            }
        }
    }
    Log::Info("DEEPLINKING:Null List: ");
    FacebookAppRequests = std::vector<std::string>{};
}

void GlobalVariables::SaveFacebookAppRequests() {
    Log::Info("DEEPLINKING: request was now saved");
    engine::json::Tree list = engine::json::Tree::Array();
    if (FacebookAppRequests)
        for (const auto& id : *FacebookAppRequests) list.Push(engine::json::Tree(id));
    const std::string text = list.Dump();
    Log::Info("DEEPLINKING: request was now saved: " + text);
    engine::Prefs::SetString("FacebookAppRequests", text);
}

// Clears all five link fields together, so no room or inviter of an earlier link stays beside a
// new one.
void GlobalVariables::Reset_DeeplinkingVariables() {
    CAME_FROM_DEEPLINKING = false;
    MODE_TYPE_DEEPLINKING.clear();
    PAYOUTCOINS_DEEPLINKING = INT_MAX;
    INVITOR_NAME_DEEPLINKING.clear();
    ROOMID_DEEPLINKING.clear();
}

int CentralVariables::order = 0;
bool CentralVariables::isSound = true;
