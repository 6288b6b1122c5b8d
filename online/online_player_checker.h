#pragma once
// The online race's start gate: once a second it checks that every player's car has arrived and
// then the master starts everybody's race through the server; when the others are all gone
// before the start, a dialog says so. And the ping shown on the HUD.
#include "platform/core/engine.h"
#include "platform/net/network_view.h"
#include "platform/ui/ui.h"
#include "cars/car_seams.h"

namespace Velomark {

class Race_Manager;
class Race_UI;

class OnlinePlayerChecker : public engine::Behaviour {
public:
    // The race scene's own network views besides the cars: the gate's and the ping's.
    static constexpr int kSceneViews = 2;
    static constexpr float kCheckPeriod = 1.0f;

    float time = 0.0f;
    engine::Ref<Race_Manager> raceManager;
    engine::Ref<engine::NetworkView> photonView;
    engine::Ref<Race_UI> raceUI;
    engine::Ref<engine::GameObject> quitDailogue;

    void Start() override;
    void Update() override;
    void StartRace(const cars::RemoteArgs& args);

    static void Methods(engine::MethodTable<OnlinePlayerChecker>& m) { m.Add("StartRace", &OnlinePlayerChecker::StartRace); }

private:
    bool started_ = false;
    bool sent_ = false;
};

class PingCaculator : public engine::Behaviour {
public:
    static constexpr float kPeriod = 3.0f;
    engine::Ref<engine::Text> pingText;
    float time = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace Velomark
