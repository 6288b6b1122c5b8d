#pragma once
// Where the race engine and its presentation (cameras, HUD) meet pieces built elsewhere or above
// them: the race audio player, the HUD, the player hub, the buggies, the player's respawn, the
// kit's drivers and the online client. Each is optional; when one is missing the race engine
// logs the skip once and carries on, so a race runs with none of them.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "race/racer_detail.h"

namespace Velomark {

// The race audio player on the race manager's object implements this.
class IRaceAudio {
public:
    virtual ~IRaceAudio() = default;
    virtual void InitAudio() = 0;
    virtual void PlayCountDownAudio() = 0;
    virtual void PlayStartAudio() = 0;
    virtual void PlayCheckPointAudio() = 0;
    // Lets the playlist run (or stops it).
    virtual void SetIsBackgroundMusicStarted(bool value) = 0;
};

// The HUD receives the whole racer list by this method name, with a RacerList argument, each
// time a racer registers.
inline constexpr const char* kGetRaceDetail = "GetRaceDetail";

// The player hub names the local player's car here when it takes the car; the registers compare
// record ids with it.
class LocalPlayerCar {
public:
    static void Set(engine::GameObject* car) { car_ = engine::Ref<engine::GameObject>(car); }
    static engine::GameObject* Get() { return car_.Get(); }
    static void ResetForTests() { car_.Reset(); }

private:
    static inline engine::Ref<engine::GameObject> car_;
};

// What an online player's car carries to every device when it is created.
struct CarInstantiationData {
    int upgradeLevel = 0;
    std::string racerName;
    std::string playerId;
};

// The online client and the account, as the race manager needs them.
class IOnlineRace {
public:
    virtual ~IOnlineRace() = default;
    // Creates the car on every device; returns the local copy (null on failure).
    virtual engine::GameObject* InstantiateCar(const std::string& templatePath, const engine::Vector3& position,
                                               const engine::Quaternion& rotation, int group,
                                               const CarInstantiationData& data) = 0;
    // The service's clock shared by every device of the room, in seconds.
    virtual double SharedTime() const = 0;
    virtual std::string PlayerGameName() const = 0;
    virtual std::string PlayerID() const = 0;
};

class OnlineRaceLink {
public:
    static void Set(std::shared_ptr<IOnlineRace> online) { online_ = std::move(online); }
    static IOnlineRace* Get() { return online_.get(); }
    static void ResetForTests() { online_.reset(); }

private:
    static inline std::shared_ptr<IOnlineRace> online_;
};

// On a buggy's root object: the car the race cameras follow. The buggies sit above the race code,
// so they implement this and the cameras never name them.
class IRaceCar {
public:
    virtual ~IRaceCar() = default;
};

// The player's steering, -1 left .. 1 right, as the driving controls last set it; the race camera
// banks with it.
struct PlayerSteering {
    static inline float value = 0.0f;
    static void ResetForTests() { value = 0.0f; }
};

// The player hub's trap drops by power-up kind (0 bomb .. 5 rocket), as the HUD's trap buttons
// ask for them.
class ITrapDeployer {
public:
    virtual ~ITrapDeployer() = default;
    virtual void DeployTrapFromHud(int kind) = 0;
};

// On "_RaceManager": the piece that brings the player's car back onto the road when its record is
// flagged out of bounds.
class IPlayerRespawn {
public:
    virtual ~IPlayerRespawn() = default;
};

// The racing kit's drivers and car controllers, as a register switches them when its racer
// finishes or is out. The game's buggies carry none of them.
class IKitDriver {
public:
    enum class Role {
        BasicRacer,       // the kit's basic AI racer
        AiController,     // the kit's AI car controller
        HumanController,  // the kit's human car controller
        Brain,            // an AI brain (basic or pro)
    };
    virtual ~IKitDriver() = default;
    virtual Role KitRole() const = 0;
};

}  // namespace Velomark
