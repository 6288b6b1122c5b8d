#pragma once
// Where the race engine meets pieces built elsewhere: the race audio player, the HUD, the
// player hub and the online client. Each is optional; when one is missing the race engine logs
// the skip once and carries on, so a race runs with none of them.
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

// Behaviours of pieces the race engine may not link against (the kit's AI drivers and car
// controllers), found by class name without namespace.
engine::Behaviour* FindBehaviourByClassName(const engine::GameObject& object, std::string_view className);

}  // namespace Velomark
