#pragma once
// One tile of a track selection screen: open when the save record says its track is unlocked,
// an unlock hint when a locked tile is pressed, and the chosen track recorded for the race.
#include "platform/core/engine.h"

namespace Velomark {

class TrackSelectionLockController : public engine::Behaviour {
public:
    int TrackNo = 1;  // within its environment, from 1
    bool IsForest = false;
    bool IsDesert = false;
    // The scene value is the starting state; a tile that starts open stays open.
    bool IsLocked = true;
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::GameObject> UnlockMessgaePanel;

    void OnEnable() override;
    void OnClickTrack();
    static void Methods(engine::MethodTable<TrackSelectionLockController>& m) {
        m.Add("OnClickTrack", &TrackSelectionLockController::OnClickTrack);
    }
};

}  // namespace Velomark
