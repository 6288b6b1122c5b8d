/*
 * Applies finished results to the end panel's widgets and finds the race manager and player
 * register that the finish handlers depend on. Optional widgets go through MissingWidgets::Use,
 * which yields null for an absent one so that its step is left out and the rest carries on. The
 * panel goes from HideEndPanel, which makes it inactive at scale zero, to BringEndPanelIn, which
 * activates and grows it. ShowStandings can be repeated on the same rows, whereas each PayPlace
 * call credits coins anew, so its caller must guard against repeats.
 */
#include "race/finish_panel.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "race/finish_seams.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::Color;
using engine::GameObject;
using engine::Log;
using engine::Vector3;

void FinishPointHandler::Methods(engine::MethodTable<FinishPointHandler>& m) {
    m.Add("ShowTutorial", &FinishPointHandler::ShowTutorial);
}

void FinishPointHandler::Start() {
    // Restarting would leave the other players of an online race behind.
    if (GameObject* restart = restartBtn.Get()) restart->SetActive(!Constants::isMultiplayerSelected);
    HideEndPanel(FinishPanel);
}

void FinishPointHandler::ShowTutorial() {
    // With no stored value the default of 1 counts as tutorial still due. The key is only read
    // here, so showing the overlays does not use it up.
    if (engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) != 1) return;
    for (const auto* overlay : {&black, &msg}) {
        if (GameObject* o = overlay->Get()) {
            o->SetActive(true);
        } else {
            Log::Warning("FinishPointHandler: the end-panel tutorial lacks its " +
                         std::string(overlay == &black ? "black" : "msg") + " object; skipped");
        }
    }
}

void MissingWidgets::Skip(const std::string& field) {
    log_.Warning(field, "no " + field + " on the end panel; skipped");
}

void ShowStandings(const StandingsTable& table, const StandingsTexts& rows, OtherRows others, MissingWidgets& widgets) {
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Text* text = widgets.Use(rows[i], "posText[" + std::to_string(i) + "]");
        if (!text) continue;
        const std::optional<StandingsRow>& row = table.rows[i];
        if (!row) {
            text->gameObject().SetActive(false);
            continue;
        }
        text->text = row->text;
        if (row->isPlayer) {
            text->color = Color::yellow();
            text->fontSize = 30;
        } else if (others == OtherRows::Styled) {
            // Rows are reused from call to call: when the player moves from row 3 to row 2, row 3
            // would stay yellow at size 30 without this reset.
            text->color = Color::white();
            text->fontSize = 26;
        } else {
            // Skips SetActive as well, so colour, size and visibility all stay as they are.
            continue;
        }
        text->gameObject().SetActive(true);
    }
}

void PayPlace(const PlaceReward& reward, const engine::Ref<engine::Text>& placeLabel,
              const engine::Ref<engine::Text>& rewardText, const StarImages& stars, MissingWidgets& widgets) {
    if (reward.label) {
        if (engine::Text* label = widgets.Use(placeLabel, "PlayerPosText")) {
            label->text = *reward.label;
            label->gameObject().SetActive(true);
        }
    }
    if (reward.rewardText) {
        if (engine::Text* text = widgets.Use(rewardText, "rewardText")) text->text = *reward.rewardText;
    }
    // The credit stands apart from the widget checks, so a panel without a label or reward text
    // still pays.
    if (reward.credited != 0) {
        RewardProperties& rewards = RewardProperties::Instance();
        rewards.SetCoin(rewards.Coin() + reward.credited);
    }
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes,
    // and kAllStars is cut to the number of images: with three images, kAllStars gives 3 and a
    // count of 2 gives 2.
    const size_t earned = std::min(stars.size(), static_cast<size_t>(std::max(reward.stars, 0)));
    for (size_t i = 0; i < earned; ++i) {
        if (engine::Image* star = widgets.Use(stars[i], "stars[" + std::to_string(i) + "]")) star->SetEnabled(true);
    }
}

void HideEndPanel(const engine::Ref<GameObject>& panel) {
    GameObject* o = panel.Get();
    if (!o) return;
    // BringEndPanelIn names only the final scale, so this zero is where its growth starts.
    o->transform().SetLocalScale(Vector3::zero());
    o->SetActive(false);
}

void BringEndPanelIn(engine::Behaviour& owner, const engine::Ref<GameObject>& hud,
                     const engine::Ref<engine::Text>& placeLabel, const engine::Ref<GameObject>& panel,
                     MissingWidgets& widgets) {
    if (GameObject* h = widgets.Use(hud, "hud")) h->SetActive(false);
    if (engine::Text* label = widgets.Use(placeLabel, "PlayerPosText")) label->gameObject().SetActive(false);
    GameObject* p = widgets.Use(panel, "end panel");
    if (!p) return;  // nothing to show, so nothing to wait for: the game is not stopped either
    p->SetActive(true);
    // Grows in from nothing with a bounce; the game stops only once the panel is in.
    engine::TweenOptions grow;
    grow.time = kEndPanelScaleSeconds;
    grow.ease = engine::Ease::OutBounce;
    grow.onComplete = kStopGamePlay;
    // The callback is looked up by name on this object, so a handler passing itself as owner needs
    // StopGamePlay in its method table.
    grow.onCompleteTarget = owner.gameObject();
    engine::Tween::ScaleTo(*p, Vector3::one(), grow);
}

Race_Manager* FindRaceManager(const std::string& who) {
    // The race manager's object stays switched off until the race settings are written, which may
    // be after this handler starts, so the look-up also sees switched-off objects.
    Race_Manager* manager = nullptr;
    for (Race_Manager* candidate : engine::FindObjectsOfType<Race_Manager>(true)) {
        // The component alone is not enough: the first one on an object of this exact name is
        // taken.
        if (candidate->gameObject().name() == "_RaceManager") {
            manager = candidate;
            break;
        }
    }
    if (!manager) Log::Warning(who + ": no _RaceManager with a Race_Manager in the scene");
    return manager;
}

Racer_Register* FindPlayerRegister(const Race_Manager* manager, const std::string& who) {
    GameObject* car = LocalPlayerCar::Get();
    if (!car && manager) {
        // Without a player hub, the car the race manager made for the player is the local one.
        car = manager->racer.Get();
        if (car) Log::Info(who + ": no player hub names the local car; using the race manager's player car");
    }
    // No car and a car without the component both end as null here and share one warning.
    Racer_Register* reg = car ? car->GetComponent<Racer_Register>() : nullptr;
    if (!reg) Log::Warning(who + ": the player's car has no Racer_Register; the finish cannot be seen");
    return reg;
}

}  // namespace Velomark
