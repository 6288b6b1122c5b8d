#pragma once
// The in-race screen on "_RaceManager": the player's place out of the racers still in the race,
// the lap out of the race's laps, a progress slider for the player and one for each opponent
// with the opponent's avatar, a floating avatar marker over every opponent's car, and the
// wrong-way and out-of-bounds message.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "race/hud/hud_widgets.h"
#include "race/racer_detail.h"

namespace Velomark {

class Race_Manager;
class Racer_Register;
class CarAvatar;

struct OpponentProgressBars {
    engine::Ref<engine::Slider> slider;
    std::shared_ptr<Racer_Detail> racerDetail;
};

class HUD_Script : public engine::Behaviour {
public:
    static inline const std::string kWrongWay = "Wrong way";
    static inline const std::string kOutOfBounds = "Out of bounds";

    engine::Ref<engine::Text> Player_Place;
    engine::Ref<engine::Text> Total_Place;
    engine::Ref<engine::Text> Current_Lap;
    engine::Ref<engine::Text> Total_Lap;
    // The player's progress; its handle image shows the player's avatar.
    engine::Ref<engine::Slider> progressBar2;
    engine::Ref<engine::Text> WrongWay_Text;
    // One per opponent slot, in slot order.
    std::vector<engine::Ref<engine::Slider>> opponentsProgress;
    // Stand-by avatars, one per racer of the largest race.
    std::vector<std::shared_ptr<const engine::Sprite>> dummyAvatars;
    // The player's avatar when the handle image has none.
    std::shared_ptr<const engine::Sprite> carAvatar;
    // The floating marker: a quad with a mesh renderer and CarAvatar.
    engine::Template carPointer;

    engine::Ref<Race_Manager> raceManager;
    engine::Ref<Racer_Register> racerReg;
    std::shared_ptr<Racer_Detail> racerDetail;
    RacerList racerLists;
    std::vector<OpponentProgressBars> listOfOpponentProgressBars;
    std::vector<engine::Ref<CarAvatar>> carAvatarsList;
    // The player's last progress value.
    float val = 0.0f;

    void Awake() override;
    void Update() override;

    // The race manager hands in its whole racer list each time a racer registers.
    void GetRaceDetail(const RacerList& racers);

    static void Methods(engine::MethodTable<HUD_Script>& m);

private:
    bool TakePlayerRegister();
    void ShowPlayerProgress(float raceDistance);
    void ShowPlaceAndLap();
    void ShowMessage();
    int ShowOpponents(float raceDistance);
    bool IsOpponent(const Racer_Detail& racer) const;
    bool IsShown(const Racer_Detail& racer) const;
    void BindSlot(const std::shared_ptr<Racer_Detail>& racer, size_t listIndex);
    void MakeMarker(const Racer_Detail& racer, const engine::Image& image);
    std::shared_ptr<const engine::Sprite> OpponentAvatar(const Racer_Detail& racer, size_t listIndex);

    engine::LogOnce log_{"HUD_Script"};
};

}  // namespace Velomark
