#pragma once
// The scenery of a race track, placed from the scenery data when the track is built: obstacles
// and destructibles on and beside the road, water with its splashes, boats, dolphins and buoys.
//
//   <track name>
//     Scenery        SceneryLinks
//       crate_1, board_5, barrier_11 ...     obstacle_placements.json
//       Ford_1, Boat_1, DolphinPod_1 ...     water_placements.json
#include <memory>
#include <vector>

#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"
#include "scenery/obstacles/hurdle_breaks.h"

namespace content::scenery {

inline constexpr int kDestructableLayer = 15;

// On the track's scenery container: what the scenery needs of the race around it. The in-water
// flag starts false in every race scene; the break-away boards shake the race camera once it
// exists; the cars are fitted with their splashes as they arrive on the grid.
class SceneryLinks : public engine::Behaviour {
public:
    static inline const char* const kCameraName = "_GameCamera";
    static inline const char* const kCarBodyName = "BodyCollider";
    // How long the race set-up may take to bring the camera and the cars.
    static constexpr float kLookForSeconds = 10.0f;
    static constexpr float kCarCheckSeconds = 0.5f;

    std::vector<engine::Ref<Velomark::ObstacleHit>> boards;
    bool splashCars = false;

    void Awake() override;
    void Update() override;

private:
    void LinkCamera();
    void FitCars();
    bool cameraDone_ = false;
    float nextCarCheck_ = 0.0f;
    engine::LogOnce log_{"Scenery"};
};

// Places the layout's scenery under a new "Scenery" child of the track's root. A track the data
// does not mention gets the container alone.
void PlaceTrackScenery(engine::GameObject& trackRoot, engine::GameObject* props, const tracks::TrackGeometry& g);

// The race camera's water parts: the drops on its lens and the trails of water running down it,
// both off, held by its MainCamera; and the shake that hurdles set off.
void FitRaceCamera(engine::GameObject& camera);

}  // namespace content::scenery
