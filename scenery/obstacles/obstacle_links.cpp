/*
 * Lets breakable props reach the race camera and the hitting car through links that may be absent;
 * a broken link ends in a log line or an empty result.
 */
#include "scenery/obstacles/obstacle_links.h"

#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "race/race_manager.h"

namespace Velomark {

void ShakeRaceCameraOnObstacle(engine::LogOnce& log) {
    const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    // Each link is followed only if the one before it exists, so a gap anywhere arrives at the
    // single camera check below.
    Race_Manager* manager = hub ? hub->_RaceManager.Get() : nullptr;
    Interfaces::IQTXCamera* camera = manager ? manager->GameCamereComponent.Get() : nullptr;
    if (!camera) {
        log.Info("no race camera", "no player hub with a race camera; the camera does not shake");
        return;
    }
    camera->SetIsShakeCameraOnHitObstacle(true);
}

void StopHittingCar(const engine::Collision& collision, engine::LogOnce& log) {
    const engine::GameObject* hit = collision.gameObject();
    // The search climbs through the parents because the object hit may be a child of the one that
    // carries the handling.
    vehicleHandling* car = hit ? hit->GetComponentInParent<vehicleHandling>() : nullptr;
    if (!car) {
        log.Info("no car", "the object that hit has no car handling; nothing to stop");
        return;
    }
    car->vehicleSpeed = 0.0f;
}

std::string HitTag(const engine::Collision& collision) {
    const engine::GameObject* hit = collision.gameObject();
    return hit ? hit->tag() : std::string();
}

}  // namespace Velomark
