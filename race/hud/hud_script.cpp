/*
 * Feeds the race HUD from the racers' records. GetRaceDetail receives the racer list and ties each
 * opponent's record to a slider, an avatar and a floating marker; Update then reads the tied
 * records every frame and writes bars, place, lap, message and racer total. Both paths fetch the
 * player's register through TakePlayerRegister, so either may run first. Bindings are only ever
 * added here, and they follow the record, not its place in the list.
 */
#include "race/hud/hud_script.h"

#include <algorithm>
#include <cmath>

#include "core/shared_state.h"
#include "race/hud/hud_companions.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::GameObject;
using engine::Image;
using engine::Slider;
using engine::Text;

namespace {
// 1 at the finish, 0 with the whole race still to drive; nothing when it cannot be worked out
// (no distance measured yet, or a record that is not a number).
std::optional<float> Progress(float remaining, float raceDistance) {
    // With 300 of 1200 units left this gives 0.75. A race distance of 0 yields infinity or NaN,
    // which the next line turns into no value.
    const float p = 1.0f - remaining / raceDistance;
    if (!std::isfinite(p)) return std::nullopt;
    return p;
}
}  // namespace

void HUD_Script::Methods(engine::MethodTable<HUD_Script>& m) { m.Add(kGetRaceDetail, &HUD_Script::GetRaceDetail); }

void HUD_Script::Awake() {
    // The manager must sit on the same object as the HUD.
    raceManager = GetComponent<Race_Manager>();
    if (!raceManager) log_.Warning("no-manager", "no Race_Manager on " + name() + "; the HUD shows nothing");
}

void HUD_Script::GetRaceDetail(const RacerList& racers) {
    racerLists = racers;
    // Only the bound bars come back on in the frame update, so free slots stay hidden.
    for (const auto& slider : opponentsProgress) {
        if (Image* handle = HandleImage(slider.Get())) handle->SetEnabled(false);
    }
    // One racer alone has no opponents to bind.
    if (racers.size() < 2) return;
    // Done before the loop because IsOpponent compares against the register's record online. The
    // result is ignored: without a register, the player flag alone decides.
    TakePlayerRegister();
    for (size_t i = 0; i < racers.size(); ++i) {
        const std::shared_ptr<Racer_Detail>& racer = racers[i];
        // Skipping racers already shown lets this method be called again with the same list
        // without using up more sliders.
        if (!racer || !IsOpponent(*racer) || IsShown(*racer)) continue;
        BindSlot(racer, i);
    }
}

bool HUD_Script::IsOpponent(const Racer_Detail& racer) const {
    if (racer.IsPlayer()) return false;
    if (!Constants::isMultiplayerSelected) return true;
    // Online the local car's record is also told apart by its id.
    const Racer_Detail* own = racerDetail ? racerDetail.get() : nullptr;
    // racerDetail is filled only in Update, so a list that arrives earlier has to look in the
    // register.
    if (!own) {
        if (const Racer_Register* reg = racerReg.Get()) own = reg->RacerDetail.get();
    }
    // With no own record known, every racer not flagged as player counts as an opponent.
    return !own || (own != &racer && own->ID() != racer.ID());
}

bool HUD_Script::IsShown(const Racer_Detail& racer) const {
    // By record, not id: ids are random numbers and two racers may draw the same one.
    return std::any_of(listOfOpponentProgressBars.begin(), listOfOpponentProgressBars.end(),
                       [&](const OpponentProgressBars& bar) { return bar.racerDetail.get() == &racer; });
}

void HUD_Script::BindSlot(const std::shared_ptr<Racer_Detail>& racer, size_t listIndex) {
    // Each opponent takes the next free slider, once; the list's order changes with the
    // standings, so its position there says nothing about which slider is free.
    const size_t slot = listOfOpponentProgressBars.size();
    // A failed slot adds no binding, so the next racer tries the same slot again and later sliders
    // are not reached.
    if (slot >= opponentsProgress.size() || !opponentsProgress[slot]) {
        log_.Warning("slot-" + std::to_string(slot), "no opponent slider for slot " + std::to_string(slot) +
                                                         "; racer " + racer->ID() + " is not shown");
        return;
    }
    Slider* slider = opponentsProgress[slot].Get();
    // Bound before the handle check, so a slider without a handle image still moves with its
    // racer.
    listOfOpponentProgressBars.push_back({slider, racer});
    Image* image = HandleImage(slider);
    if (!image) {
        log_.Warning("handle-" + std::to_string(slot), "opponent slider " + std::to_string(slot) +
                                                           " has no handle image; its avatar is not shown");
        return;
    }
    image->SetEnabled(true);
    // Must come before MakeMarker, which takes the marker's picture from this image.
    image->sprite = OpponentAvatar(*racer, listIndex);
    racer->avatarholder = engine::Ref<engine::Object>(image);
    MakeMarker(*racer, *image);
}

std::shared_ptr<const engine::Sprite> HUD_Script::OpponentAvatar(const Racer_Detail& racer, size_t listIndex) {
    // The racer's own picture comes first. Offline there is no substitute; online the racer's
    // index in the list picks the stand-by picture.
    if (auto own = AvatarSprite(racer.avatar)) return own;
    if (!Constants::isMultiplayerSelected) return nullptr;
    if (listIndex < dummyAvatars.size()) return dummyAvatars[listIndex];
    log_.Warning("dummy-" + std::to_string(listIndex),
                 "no stand-by avatar at index " + std::to_string(listIndex) + "; racer " + racer.ID() + " shows none");
    return nullptr;
}

void HUD_Script::MakeMarker(const Racer_Detail& racer, const Image& image) {
    if (!carPointer) {
        log_.Info("no-pointer", "no carPointer template; opponents get no floating marker");
        return;
    }
    GameObject* marker = engine::Instantiate(carPointer);
    // The search includes inactive children, so a template saved switched off still works.
    CarAvatar* avatar = marker ? marker->GetComponentInChildren<CarAvatar>(true) : nullptr;
    if (!avatar) {
        log_.Warning("pointer-avatar", "the carPointer template '" + carPointer.path + "' made no CarAvatar");
        // A marker that cannot follow a car would stay in the scene for nothing, so it is removed.
        if (marker) engine::Destroy(marker);
        return;
    }
    avatar->SetTexture(image.sprite);
    // CarAvatar::Update destroys a marker without a target, so this is set right after creation.
    avatar->target = racer.me;
    avatar->ID = racer.ID();
    carAvatarsList.emplace_back(avatar);
}

bool HUD_Script::TakePlayerRegister() {
    // The register is looked up until found, then kept; each later call returns here.
    if (racerReg) return true;
    GameObject* car = LocalPlayerCar::Get();
    if (!car) {
        if (const Race_Manager* manager = raceManager.Get()) car = manager->racer.Get();
        if (car) log_.Info("hub-fallback", "no player hub names the local car; the race manager's car is used");
    }
    if (!car) return false;
    racerReg = car->GetComponent<Racer_Register>();
    if (!racerReg) log_.Warning("no-register", "the player's car " + car->name() + " carries no Racer_Register");
    return bool(racerReg);
}

void HUD_Script::Update() {
    const Race_Manager* manager = raceManager.Get();
    if (!manager || !TakePlayerRegister()) return;
    const Racer_Register& reg = *racerReg;
    // The register can exist before its record does, so the record is picked up on the first frame
    // that has it.
    if (!racerDetail && reg.RacerDetail) {
        racerDetail = reg.RacerDetail;
        if (Image* handle = HandleImage(progressBar2.Get())) racerDetail->avatarholder = engine::Ref<engine::Object>(handle);
    }
    // Total over all laps: 1500 units and 3 laps make 4500. The records' remaining distance is
    // measured against this same total.
    const float raceDistance = reg.TotalDistance() * static_cast<float>(manager->RaceLaps);
    ShowPlayerProgress(raceDistance);
    ShowPlaceAndLap();
    ShowMessage();
    // Runs before the total is written, as it also counts the racers still in the race.
    const int shown = ShowOpponents(raceDistance);
    if (Text* total = Total_Place.Get()) {
        // The inner max keeps the upper bound from falling below 1, since std::clamp needs ordered
        // bounds. With RacePlayers 5 and four racers counted the text is "/ 4"; it can never
        // exceed "/ 6".
        total->text = "/ " + std::to_string(std::clamp(shown, 1, std::max(1, manager->RacePlayers + 1)));
    }
    // Only fills an empty handle, so a picture set elsewhere stays.
    if (Image* handle = HandleImage(progressBar2.Get()); handle && !handle->sprite) handle->sprite = carAvatar;
}

void HUD_Script::ShowPlayerProgress(float raceDistance) {
    if (!racerDetail) return;
    const std::optional<float> p = Progress(racerDetail->RacerDistance(), raceDistance);
    if (!p) return;
    // val follows the record even when the bar below does not move.
    val = *p;
    // At either end the bar keeps its last value.
    if (Slider* bar = progressBar2.Get(); bar && val > 0.0f && val < 1.0f) bar->SetValue(val);
}

void HUD_Script::ShowPlaceAndLap() {
    const Race_Manager* manager = raceManager.Get();
    // Once the player finishes, the place and lap texts stay as last written.
    if (!racerDetail || racerDetail->RacerFinished() || !manager) return;
    if (Text* place = Player_Place.Get()) {
        // When no text comes back, the label keeps its previous one.
        if (auto t = WholeNumberText(racerDetail->RacerStanding())) place->text = *t;
    }
    if (Text* lap = Current_Lap.Get()) {
        if (auto t = WholeNumberText(racerDetail->RacerLap())) lap->text = *t;
    }
    if (Text* laps = Total_Lap.Get()) laps->text = "/ " + std::to_string(manager->RaceLaps);
}

void HUD_Script::ShowMessage() {
    Text* message = WrongWay_Text.Get();
    if (!message || !racerDetail) return;
    const bool wrongWay = racerDetail->RacerWrongWay();
    const bool show = !racerDetail->RacerFinished() && (wrongWay || racerDetail->RacerOutOfBound());
    // Wrong way takes precedence when both flags are set.
    if (show) message->text = wrongWay ? kWrongWay : kOutOfBounds;
    // Switches the object only on a change, not every frame.
    if (message->gameObject().activeSelf() != show) message->gameObject().SetActive(show);
}

int HUD_Script::ShowOpponents(float raceDistance) {
    // Starts at 1 for the local player, who has no entry in the opponent list.
    int inRace = 1;
    for (const OpponentProgressBars& bar : listOfOpponentProgressBars) {
        const Racer_Detail* racer = bar.racerDetail.get();
        if (!racer) continue;
        // A car destroyed before its finish leaves the race; a finished one stays counted.
        const bool counted = racer->RacerFinished() || !racer->RacerDestroyed();
        if (counted) ++inRace;
        Slider* slider = bar.slider.Get();
        // Turns back on the handles that GetRaceDetail switched off, and hides those of cars that
        // left the race.
        if (Image* handle = HandleImage(slider)) handle->SetEnabled(counted);
        // Unlike the player's bar, values at or beyond 0 and 1 are passed on too, so an opponent's
        // bar can reach its end.
        if (const std::optional<float> p = Progress(racer->RacerDistance(), raceDistance); p && slider) {
            slider->SetValue(*p);
        }
    }
    return inRace;
}

}  // namespace Velomark
