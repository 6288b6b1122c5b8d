/*
 * Follows one car round the track and keeps its shared race record up to date. Start gathers the
 * distance points, registers the record with the race manager and starts a repeating step. Each
 * step copies the finished and destroyed flags from the record, moves the car's index along the
 * distance points and writes back the distance left, which the manager ranks by. Trigger entries
 * run beside this: the start point arms the car, and the finish object counts a lap when the index
 * has already reached the last point. A finish clears that state, so progress then begins again
 * from the first point.
 */
#include "race/racer_register.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"

namespace Velomark {

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector3;

// The names here are what string-based calls look up; Start's InvokeRepeating uses "FixedUpdate2",
// so renaming an entry means changing its callers' strings too.
void Racer_Register::Methods(engine::MethodTable<Racer_Register>& m) {
    m.Add("FixedUpdate2", &Racer_Register::FixedUpdate2);
    m.Add("SetCurrentIndexOnRespawn", &Racer_Register::SetCurrentIndexOnRespawn);
}

void Racer_Register::Awake() {
    GameObject* manager = GameObject::Find("_RaceManager");
    RaceManager = manager ? manager->GetComponent<Race_Manager>() : nullptr;
}

// Order matters: the distance points must be gathered before the first measurement at the end, and
// the record must be filled before RegisterToGame shares it. Without a manager the car has neither
// record nor points, and the repeating step returns at once.
void Racer_Register::Start() {
    IsPlayer = IsTaggedPlayer();
    GamerDistanceChecker = transform().Find("_DistancePoint");
    if (!GamerDistanceChecker) {
        Log::Error("VELOMARK WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object placed under child!");
    }

    Race_Manager* manager = RaceManager.Get();
    if (manager && manager->CheckPoints) {
        CheckpointArray = GetChildTransforms(&manager->CheckPoints->transform());
        if (!CheckpointArray.empty()) {
            IsCheckPointSystemEnabled = true;
            CheckpointArrow = GameObject::Find("CheckpointArrow");
            if (CheckpointArrow && manager->EnableCheckpointArrow) CheckpointArrow->SetActive(true);
        }
    }
    if (manager && manager->DistanceTransformContainer) {
        DistanceArray = GetChildTransforms(&manager->DistanceTransformContainer->transform());
    }
    DistanceArrayLenght = static_cast<int>(DistanceArray.size());

    if (Transform* tag = transform().Find("_RacerTag")) {
        if (Transform* name = tag->Find("Name")) RacerTagName = &name->gameObject();
        if (Transform* place = tag->Find("Place")) RacerTagPlace = &place->gameObject();
    } else {
        RacerTagNotFound = true;
        if (!IsPlayer) {
            Log::Warning("VELOMARK WARNING\r\nRacerTag objects is missing! Racer name and standing will not shown above vehicles ");
        }
    }

    if (manager) {
        RacerDetail = std::make_shared<Racer_Detail>();
        RacerDetail->me = body;
        RacerDetail->avatar = Avatar;
        RacerDetail->SetID(std::to_string(engine::Random::Range(1000, 50000)));
        RacerID = RacerDetail->ID();
        // The player and online cars keep the name they came with; offline, the manager settles
        // the names of the other cars, and the answer is kept in RacerName as well.
        if (IsPlayer) {
            RacerDetail->SetRacerName(RacerName);
            RacerDetail->SetIsPlayer(true);
        } else if (Constants::isMultiplayerSelected) {
            RacerDetail->SetRacerName(RacerName);
        } else {
            RacerName = manager->GetNameForRacer(RacerName);
            RacerDetail->SetRacerName(RacerName);
        }
        RacerDetail->SetRacerLap(GamerCurrentLap);
        RaceManagerRacerIndex = manager->RegisterToGame(RacerDetail);
        SetTagText(RacerTagPlace, NumberText(RacerDetail->RacerStanding()));
        SetTagText(RacerTagName, RacerDetail->RacerName());
    } else {
        Log::Warning("VELOMARK WARNING\r\n" + gameObject().name() +
                     " found no _RaceManager; the car is not registered and its progress is not followed");
    }

    // Until the car has passed the start point the index is held at 0, so this first measurement
    // is the whole chain of points plus the gap from the car to the first one.
    totalDistance = CalculateRemainingDistance();
    InvokeRepeating("FixedUpdate2", 0.1f, kProgressPeriod);
}

bool Racer_Register::IsTaggedPlayer() const { return CompareTag("Player"); }

// Compares record ids, not objects. With a hub car named, a missing register or record on either
// side gives false.
bool Racer_Register::IsLocalPlayersOwnCar() const {
    if (!IsTaggedPlayer()) return false;
    const GameObject* hubCar = LocalPlayerCar::Get();
    if (!hubCar) {
        // Without a player hub the car tagged "Player" is the local one: offline it is the only
        // such car, online every device tags only its own car so.
        log_.Info("hub-fallback", "Racer_Register: no player hub names the local car; " + gameObject().name() +
                                      " is taken as the player's own car by its tag");
        return true;
    }
    const Racer_Register* hubRegister = hubCar->GetComponent<Racer_Register>();
    return hubRegister && hubRegister->RacerDetail && RacerDetail && hubRegister->RacerDetail->ID() == RacerDetail->ID();
}

// Distances are measured from the "_DistancePoint" child, or from the car's own transform when
// that child is missing.
const Transform& Racer_Register::Checker() const {
    const Transform* checker = GamerDistanceChecker.Get();
    return checker ? *checker : transform();
}

// Gives -1 for null and for a point that is not in the array; callers test for it before using the
// result as an index.
int Racer_Register::PointIndex(const Transform* point) const {
    if (!point) return -1;
    for (size_t i = 0; i < DistanceArray.size(); ++i) {
        if (DistanceArray[i].Get() == point) return static_cast<int>(i);
    }
    return -1;
}

// Returns the point nearest the car, or null when there are none, and updates the wrong-way flag
// on the way. It compares with the ClosestDP of the previous call, so the caller must store the
// result afterwards. For the player it may refuse the nearest point, or skip the search after a
// finish; it then sets both indices to 0 and returns the first point.
Transform* Racer_Register::GetClosestDP() {
    const int count = static_cast<int>(DistanceArray.size());
    if (count == 0) return nullptr;
    const bool player = IsTaggedPlayer();
    if (!(player && justCrossedFinishLine)) {
        const Vector3 from = Checker().position();
        int nearest = -1;
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i < count; ++i) {
            const Transform* p = DistanceArray[static_cast<size_t>(i)].Get();
            if (!p) continue;
            const float d = (p->position() - from).sqrMagnitude();
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        if (nearest >= 0) {
            Transform* found = DistanceArray[static_cast<size_t>(nearest)].Get();
            const Transform* previous = ClosestDP.Get();
            // The direction comes from the numbers in the point names; when either name is not an
            // integer the flag stays as it was. From 10 to 12 the difference is 2, the right way;
            // from 10 to 9 it wraps to 4294967295, the wrong way; a difference of 0 changes
            // nothing.
            const std::optional<int> b = previous ? IntegerName(*previous) : std::nullopt;
            const std::optional<int> c = IntegerName(*found);
            if (b && c) {
                // Unsigned, so a step back to a lower number reads as a huge jump ahead.
                const uint32_t d = static_cast<uint32_t>(*c) - static_cast<uint32_t>(*b);
                if (d >= 51) IsWrongWay = true;
                else if (d >= 1) IsWrongWay = false;
                if (d != 0 && RacerDetail) RacerDetail->SetRacerWrongWay(IsWrongWay);
            }
            if (!player) return found;
            // The player may not skip far ahead: at index 10 a point named 60 is accepted and 61
            // is refused. This sets a name's number against an array index, so the two need to
            // follow the same numbering.
            if (c && *c <= CurrentDistancePointIndex + 50) return found;
        }
    }
    CurrentDistancePointIndex = 0;
    LastDistancePointIndex = 0;
    return DistanceArray.front().Get();
}

// Moves the index if the current point has been reached, then adds the legs from that point to the
// last one and the gap from the car to it. With points at 0, 100 and 250 on a straight, index 1
// and the car at 80, that is 150 + 20 = 170. A finished car that is not destroyed gets 0.
float Racer_Register::CalculateRemainingDistance() {
    if (IsRacerFinished && !IsRacerDestroyed) return 0.0f;
    if (!IsRacerStarted) {
        CurrentDistancePointIndex = 0;
        LastDistancePointIndex = 0;
    }
    const int count = static_cast<int>(DistanceArray.size());
    if (count == 0) {
        log_.Warning("no-distance-points",
                     "VELOMARK WARNING\r\n" + gameObject().name() + " has no distance points to measure its race by");
        return 0.0f;
    }
    auto at = [&](int i) -> Transform* { return DistanceArray[static_cast<size_t>(i)].Get(); };
    // Indices can arrive from the network; keep them on the track's points.
    CurrentDistancePointIndex = engine::Mathf::Clamp(CurrentDistancePointIndex, 0, count - 1);
    LastDistancePointIndex = engine::Mathf::Clamp(LastDistancePointIndex, 0, count - 1);

    if (CurrentDistancePointIndex == count - 1) DistanceCheckingStuffLocked = true;

    if (const Transform* current = at(CurrentDistancePointIndex)) {
        // The point is brought to the car's height first, so a difference in height does not
        // count. The local z then tells how far ahead it lies, negative once it is behind.
        Vector3 target = current->position();
        target.y = transform().position().y;
        RelativeDPPosition = transform().InverseTransformPoint(target);
    }

    // The index stays put while its point is more than 1 unit ahead. Once HitLastDP is set it is
    // frozen until CrossFinishLine clears the flag.
    if (RelativeDPPosition.z <= 1.0f && !HitLastDP) {
        ClosestDP = GetClosestDP();
        const int closest = PointIndex(ClosestDP.Get());
        // These are references because GetClosestDP may just have set both indices to 0; the
        // branches below must see the new values.
        int& current = CurrentDistancePointIndex;
        int& last = LastDistancePointIndex;
        // The last point counts as reached in order when the advance further down sets HitLastDP.
        // Arriving there another way, such as by an index from the network, sends progress back to
        // the first point.
        if (current + 1 == count) {
            if (DistanceCheckingStuffLocked) {
                current = 0;
                last = 0;
                HitLastDP = false;
            }
        } else if (current < last) {
            if (current == 0) {
                // This is the normal state of a non-player car after a finish: with 100 points it
                // ended at index 99 with 98 behind it, and CrossFinishLine set the index to 0 but
                // left 98. Clearing the previous index lets the new lap begin.
                if (last == count - 2) {
                    last = 0;
                    HitLastDP = false;
                } else {
                    // Pulled back to the first point from any point but the one before the last
                    // (a car near the start line is nearest the first point again after it has
                    // moved on to the second): take the previous point again, as from any other
                    // point. Left at 0 with the previous index ahead, the index never moved again
                    // and the car never finished a lap.
                    current = last;
                    if (count != 1) From4 = true;
                }
            } else {
                current = last;
                // From4 makes the next pass through the last branch take the closest point instead
                // of advancing, which puts the index back where the car really is.
                From4 = true;
            }
        } else {
            // The car is at its target when the closest point is the current one or the last of
            // the track. At index 40 with point 40 closest, the previous index becomes 40 and the
            // current one 41; the player must also be within 20 units of the point, otherwise the
            // index waits.
            const bool atTarget = closest + 1 == count || (closest >= 0 && closest == current);
            last = current;
            if (!From4 && atTarget) {
                if (!IsTaggedPlayer()) {
                    ++current;
                } else if (const Transform* p = at(current);
                           p && Vector3::Distance(transform().position(), p->position()) < 20.0f) {
                    ++current;
                }
                // With 100 points this happens on the step from 98 to 99, while the last point is
                // still the target, so the flag is ready when the car enters the finish trigger.
                if (current == count - 1) HitLastDP = true;
            } else {
                // No closest point (-1) leaves the index unchanged.
                if (closest >= 0) current = closest;
                From4 = false;
            }
        }
    }

    float remaining = 0.0f;
    for (int i = CurrentDistancePointIndex; i + 1 < count; ++i) {
        const Transform* a = at(i);
        const Transform* b = at(i + 1);
        if (a && b) remaining += Vector3::Distance(a->position(), b->position());
    }
    if (const Transform* current = at(CurrentDistancePointIndex)) {
        remaining += Vector3::Distance(Checker().position(), current->position());
    }
    return remaining;
}

// The record's flags are read before anything is written, because the manager sets them there when
// it knocks a racer out. Writing the car's own destroyed flag first would undo that.
void Racer_Register::FixedUpdate2() {
    // The repeating call keeps running while the component is switched off; the step does not.
    if (!enabled()) return;
    Racer_Detail* detail = RacerDetail.get();
    Race_Manager* manager = RaceManager.Get();
    if (!detail || !manager) return;

    if (IsRacerDestroyed != detail->RacerDestroyed()) {
        IsRacerDestroyed = detail->RacerDestroyed();
        DisableAI();
    }
    if (IsRacerFinished != detail->RacerFinished()) IsRacerFinished = detail->RacerFinished();

    // Adds the full laps still to come. With RaceLaps 3, RaceLength 1000 and 400 left on lap 1 the
    // result is 2400, and on lap 3 it is 400. A finisher on lap 4 gets -1000, but the standings
    // group finished racers apart from those still racing.
    detail->SetRacerDistance(CalculateRemainingDistance() +
                             manager->RaceLength * static_cast<float>(manager->RaceLaps - GamerCurrentLap));
    SetTagText(RacerTagPlace, NumberText(detail->RacerStanding()));

    detail->SetRacerPostionOnMap(transform().position());
    detail->SetRacerRotationOnMap(transform().rotation());
    detail->SetRacerDestroyed(IsRacerDestroyed);
    RacerStanding = static_cast<int>(std::nearbyint(detail->RacerStanding()));

    if (IsTaggedPlayer()) {
        if (manager->EnableCheckpointArrow) UpdateCheckpointArrow();
        manager->ShowWrongWayForPlayer(IsWrongWay);
    }

    if (isTriggerLocked) {
        // The lock is a span of race time: each step stands for kProgressPeriod seconds.
        triggerLockTime -= kProgressPeriod;
        // Repeated float subtraction may stop just above zero instead of on it; the small
        // tolerance keeps the lock from lasting one step longer.
        if (triggerLockTime <= 1e-4f) {
            isTriggerLocked = false;
            triggerLockTime = kTriggerLockSeconds;
        }
    }

    // Sets the car's own flag and not the record's. The copy near the top can clear it on the next
    // step, so it is set again here before the total time would be written.
    if (IsTaggedPlayer() && manager->RaceType == RaceTypeEnum::TimeAttack && manager->IsRaceFinished) {
        IsRacerFinished = true;
    }
    // The total time stops at the finish, since online standings order finished racers by it.
    if (!IsRacerFinished) detail->SetRacerTotalTime(manager->TimeTotal);
}

void Racer_Register::UpdateCheckpointArrow() {
    GameObject* arrow = CheckpointArrow.Get();
    if (!arrow || IsRacerFinished || !IsCheckPointSystemEnabled || CheckpointArray.empty()) return;
    const size_t index = static_cast<size_t>(
        engine::Mathf::Clamp(CurrentCheckpointIndexInContainer, 0, static_cast<int>(CheckpointArray.size()) - 1));
    if (const Transform* checkpoint = CheckpointArray[index].Get()) arrow->transform().LookAt(*checkpoint);
}

void Racer_Register::OnTriggerEnter(engine::Collider& other) { TriggerEntered(other.gameObject()); }

// Clearing justCrossedFinishLine comes before the enabled check, so passing "_StartPoint" counts
// even while the component is off; otherwise GetClosestDP would go on returning the first point
// for the player.
void Racer_Register::TriggerEntered(const GameObject& other) {
    const std::string& name = other.name();
    if (name == "_StartPoint") justCrossedFinishLine = false;
    if (!enabled()) return;
    Race_Manager* manager = RaceManager.Get();
    if (!manager) return;

    if (IsRacerStarted && !IsRacerFinished) {
        // The lock follows each accepted start crossing and covers the finish, the checkpoints and
        // the start itself until FixedUpdate2 has counted it down.
        if (isTriggerLocked) return;
        if (justCrossedFinishLine && IsLocalPlayersOwnCar()) return;
        // HitLastDP ties a lap to having worked through the distance points. CrossFinishLine
        // clears it, so entering the finish again straight away adds no lap.
        if (manager->FinishPoint && name == manager->FinishPoint->name() && HitLastDP) CrossFinishLine();
        RecordCheckpoint(other);
    }

    if (manager->StartPoint && name == manager->StartPoint->name()) {
        IsRacerStarted = true;
        isTriggerLocked = true;
    }
}

// Must be called with a manager present, as TriggerEntered has checked. justCrossedFinishLine is
// set before GetClosestDP so that the player gets the first point with both indices at 0, not
// whichever point is nearest the line.
void Racer_Register::CrossFinishLine() {
    Race_Manager& manager = *RaceManager;
    justCrossedFinishLine = true;
    ClosestDP = GetClosestDP();
    DistanceCheckingStuffLocked = false;
    if (IsTaggedPlayer()) Log::Info("HitLastDP " + std::to_string(CurrentDistancePointIndex));
    CurrentDistancePointIndex = 0;
    HitLastDP = false;

    ++GamerCurrentLap;
    if (!RacerDetail) return;
    Racer_Detail& detail = *RacerDetail;
    detail.SetRacerLap(GamerCurrentLap);
    // MyTimeFix is the sum of the laps already driven. With 60 there and a race time of 125 the
    // lap took 65, and the sum then grows to 125 for the next lap.
    const float lapTime = manager.TimeTotal - MyTimeFix;
    if (!IsRacerFinished) detail.RacerLapTimes().push_back(lapTime);
    // Finishing means going past the last lap: in a 3-lap race the counter reaches 4. The lap time
    // is stored before this test, so the final lap is included.
    if (GamerCurrentLap > manager.RaceLaps) {
        IsRacerFinished = true;
        detail.SetRacerFinished(true);
        detail.SetRacerTotalTime(manager.TimeTotal);
        if (IsTaggedPlayer() && manager.PlayerContinuesAfterFinish) SwitchToAIMode();
    }
    MyTimeFix += lapTime;
    // The racer named last by GetLastRacer goes out on completing its lap. Both flags are set, and
    // the standings test destroyed first, so it ranks behind the finishers. IsRacerDestroyed is
    // left alone so that the next FixedUpdate2 sees the change and switches the AI off.
    if (detail.ID() == manager.LastRacerID) {
        IsRacerFinished = true;
        detail.SetRacerFinished(true);
        detail.SetRacerDestroyed(true);
        detail.SetRacerTotalTime(manager.TimeTotal);
        Log::Info(detail.RacerName() + " destroyed");
    }
    detail.SetRacerLastTime(lapTime);
    detail.UpdateBestLap();
    if (IsTaggedPlayer()) {
        manager.CurrentTimeFixForPlayer = MyTimeFix;
        manager.TimePlayerLast = detail.RacerLastTime();
        manager.TimePlayerBest = detail.RacerBestTime();
        if (!IsRacerFinished) ++manager.RaceActiveLap;
    }
}

// Does two separate things: a car passing an object tagged "CheckPoint" gets a speed entry, while
// the bonus and sound are for the player and need the checkpoint that is next in order. One taken
// out of order still gives the speed entry but leaves the index waiting.
void Racer_Register::RecordCheckpoint(const GameObject& other) {
    if (!IsCheckPointSystemEnabled || !RacerDetail) return;
    if (other.CompareTag("CheckPoint") && !IsRacerFinished) {
        RacerDetail->AddSectorSpeedAndTime({GamerCurrentLap, 0.0f, CarSpeedKmh()});
    }
    if (!IsTaggedPlayer() || CheckpointArray.empty()) return;
    const int count = static_cast<int>(CheckpointArray.size());
    const int index = engine::Mathf::Clamp(CurrentCheckpointIndexInContainer, 0, count - 1);
    const Transform* current = CheckpointArray[static_cast<size_t>(index)].Get();
    if (!current || other.name() != current->name()) return;
    Race_Manager& manager = *RaceManager;
    if (const CheckPointItem* item = current->GetComponent<CheckPointItem>()) {
        manager.PlayerPassedCheckPoint(*item);
    } else {
        Log::Warning("VELOMARK WARNING\r\nCheckpoint '" + current->name() + "' has no CheckPointItem; no bonus time");
    }
    if (IRaceAudio* audio = manager.GameAudioComponent.Get()) audio->PlayCheckPointAudio();
    // Wraps for the next lap: with 4 checkpoints, index 3 is followed by 0. A checkpoint without a
    // CheckPointItem still moves the index on, so the player is not stuck at it.
    CurrentCheckpointIndexInContainer = (index + 1) % count;
}

// Converts metres per second to km/h, so 20 becomes 72; a car without a rigidbody reports 0.
float Racer_Register::CarSpeedKmh() const {
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    return body ? body->velocity().magnitude() * 3.6f : 0.0f;
}

void Racer_Register::SetTagText(const engine::Ref<GameObject>& text, const std::string& value) const {
    if (GameObject* o = text.Get()) o->SendMessage("SetText", std::any(value), engine::SendMessageOptions::DontRequireReceiver);
}

// Takes over another device's view of this car. The flags go to both the register and the record;
// set on one side alone, they would look like a change to the next FixedUpdate2. With 100 points
// an index of 120 becomes 99 and -1 becomes 0, and with no points both become 0.
void Racer_Register::SynRacer(int currentPoint, int lastPoint, int lap, bool isFinished, bool isDestroyed) {
    if (!RacerDetail) return;
    IsRacerFinished = isFinished;
    RacerDetail->SetRacerFinished(isFinished);
    IsRacerDestroyed = isDestroyed;
    RacerDetail->SetRacerDestroyed(isDestroyed);
    const int count = static_cast<int>(DistanceArray.size());
    if (currentPoint < 0 || lastPoint < 0 || currentPoint >= count || lastPoint >= count) {
        Log::Warning("Racer_Register: distance point indices " + std::to_string(currentPoint) + ", " +
                     std::to_string(lastPoint) + " are outside the track's " + std::to_string(count) + " points");
    }
    const int top = count > 0 ? count - 1 : 0;
    CurrentDistancePointIndex = engine::Mathf::Clamp(currentPoint, 0, top);
    LastDistancePointIndex = engine::Mathf::Clamp(lastPoint, 0, top);
    GamerCurrentLap = lap;
}

// Restarts progress from the last stored ClosestDP, using the number in its name as the index.
void Racer_Register::SetCurrentIndexOnRespawn() {
    const Transform* closest = ClosestDP.Get();
    if (!closest) {
        Log::Warning("Racer_Register: " + gameObject().name() + " has no closest distance point to respawn at");
        return;
    }
    const std::optional<int> number = IntegerName(*closest);
    const int count = static_cast<int>(DistanceArray.size());
    if (!number || count == 0) return;
    if (!IsTaggedPlayer()) {
        CurrentDistancePointIndex = *number;
    } else if (justCrossedFinishLine) {
        CurrentDistancePointIndex = 0;
        LastDistancePointIndex = 0;
    } else {
        // The player is moved 3 points on, except near the end of the track: with 100 points, 40
        // becomes 43 and 89 becomes 92, but 90 stays 90.
        CurrentDistancePointIndex = *number < count - 10 ? std::min(*number + 3, count - 1) : *number;
    }
    CurrentDistancePointIndex = engine::Mathf::Clamp(CurrentDistancePointIndex, 0, count - 1);
}

namespace {

// Returns the first driver with the role, or null when the car has none or the component is not a
// Behaviour and so cannot be switched.
engine::Behaviour* KitDriver(const GameObject& car, IKitDriver::Role role) {
    for (const engine::InterfaceRef<IKitDriver>& driver : engine::GetInterfaces<IKitDriver>(car)) {
        if (driver->KitRole() == role) return dynamic_cast<engine::Behaviour*>(driver.component());
    }
    return nullptr;
}

}  // namespace

// Both AI parts must be present before anything is switched; otherwise the human controller stays
// on and the car keeps a driver.
void Racer_Register::SwitchToAIMode() {
    engine::Behaviour* basicAi = KitDriver(gameObject(), IKitDriver::Role::BasicRacer);
    engine::Behaviour* aiController = KitDriver(gameObject(), IKitDriver::Role::AiController);
    if (!basicAi || !aiController) return;
    basicAi->SetEnabled(true);
    aiController->SetEnabled(true);
    if (engine::Behaviour* human = KitDriver(gameObject(), IKitDriver::Role::HumanController)) human->SetEnabled(false);
}

// Goes through the whole list instead of using KitDriver, which stops at the first match, because
// a car may carry more than one brain.
void Racer_Register::DisableAI() {
    for (const engine::InterfaceRef<IKitDriver>& driver : engine::GetInterfaces<IKitDriver>(gameObject())) {
        if (driver->KitRole() != IKitDriver::Role::Brain) continue;
        if (auto* brain = dynamic_cast<engine::Behaviour*>(driver.component())) brain->SetEnabled(false);
    }
}

}  // namespace Velomark
