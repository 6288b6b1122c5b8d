#pragma once
// Flags and constants that scenes share for the whole run.
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class Constants {
public:
    static inline const std::string TAG_PLAYER_CAR = "PlayerCar";
    static inline const std::string TAG_AI_CAR = "AI";
    static inline const std::string AI_CAR_OBJECT_PREFIX = "AI_Car";
    static inline const std::string TAG_BULLET = "Bullet";
    static inline const std::string TAG_MISSILE = "Missile";
    static inline const std::string TAG_BOMB = "Bomb";
    // The damage figures are compile-time constants, while the text constants are string objects
    // built at program start.
    static constexpr int BulletHealthHit = 10;
    static constexpr int MissileHealthHit = 20;
    static constexpr int BombHealthHit = 30;
    static inline const std::string facebookInviteMessage = "Come play this great game!";
    static inline const std::string PrivateRoomKey = "EnablePrivateRoomRequestes";
    static inline const std::string SharePrivateLinkMessage = "Join me in Race. Room# ";
    static inline const std::string SharePrivateLinkMessage2 = "Download Game from:";
    static constexpr float photonDisconnectTimeoutLong = 300.0f;

    static int AI_PLAYERS_IN_BATTLE;
    static bool isBombEffectEnable;
    static bool inWater;
    // Deployment settings (store ids, service application ids): empty until a build sets them.
    static std::string AndroidPackageName;
    static std::string ITunesAppID;
    // The store pages' addresses up to the package name and the app id: deployment settings,
    // empty in this build.
    static std::string AndroidStorePagePrefix;
    static std::string IosStorePagePrefix;
    static std::string PhotonAppID;
    static std::string PhotonChatID;
    // The scene loaders check this first: true sends the player to a connection scene, false to an
    // offline track.
    static bool isMultiplayerSelected;
    // TrackSelectionSceneLoader looks at this after isMultiplayerSelected is found true, so
    // setting it alone has no effect there.
    static bool isPrivateModeSelected;
    static std::string joinCode;
    static int coinsCollected;
    static std::vector<std::string> friendsIDForStatus;
    static bool showLogin;
    static bool isAutoLoginFirstTime;

    static void ResetForTests();
};

class GlobalVariables {
public:
    static bool isAnimating;
    static bool isPause;
    static bool isGameEnd;
    static int ENVIRONMENT;
    // Read by TrackSelectionSceneLoader, which acts on it when multiplayer is off.
    static bool FORREST_SCENE_SELECTED;
    static bool DESERT_SCENE_SELECTED;
    static bool CAME_FROM_DEEPLINKING;
    static std::string MODE_TYPE_DEEPLINKING;
    static std::string INVITOR_NAME_DEEPLINKING;
    static std::string ROOMID_DEEPLINKING;
    static int PAYOUTCOINS_DEEPLINKING;
    // Rests at -1, which is no valid position in a list, so check it before using it as an index.
    static int FacebookRequestIndex;
    // Ids of the social app requests already handled; none until loaded.
    static std::optional<std::vector<std::string>> FacebookAppRequests;
    static inline const std::string PhotonRoomNameKey = "photonRoomName";
    static inline const std::string PhotonRoomTypeKey = "photonRoomType";
    // Deployment setting, read by nothing in the game.
    static std::string API_KEY_FOR_LOCATIONS;

    // The object of the first network view with that id, or null.
    static engine::GameObject* FindGameObjectByViewId(int viewId);
    // Must run before FacebookAppRequests is dereferenced, as the optional is empty until then.
    static void GetFacebookAppRequests();
    static void SaveFacebookAppRequests();
    static void Reset_DeeplinkingVariables();

    static void ResetForTests();
};

class CentralVariables {
public:
    static int order;
    // SoundManager checks this before effects and music; the SFX component reads GameData::isSound
    // instead.
    static bool isSound;
    static void ResetForTests() {
        order = 0;
        isSound = true;
    }
};
