/*
 * Unlocks a track tile from the saved progress when it is enabled, and on a press either shows the
 * unlock hint or records the track as chosen.
 */
#include "frontend/track_lock.h"

#include "core/game_data.h"
#include "core/reward_properties.h"

using namespace engine;

namespace Velomark {

void TrackSelectionLockController::OnEnable() {
    if (TrackNo < 1 || TrackNo > 6) {
        Log::Warning("TrackSelectionLockController: track number " + std::to_string(TrackNo) + " is outside 1-6");
        return;
    }
    RewardProperties& progress = RewardProperties::Instance();
    const bool open = (IsForest && progress.GetUnlockTrack(TrackNo) == 1) ||
                      (IsDesert && progress.GetUnlockDesertTrack(TrackNo) == 1);
    // Returning here leaves IsLocked as it was, so this method can open a tile but never lock one.
    if (!open) return;
    IsLocked = false;
    if (GameObject* lock = LockImage.Get()) lock->SetActive(false);
}

void TrackSelectionLockController::OnClickTrack() {
    if (IsLocked) {
        if (GameObject* hint = UnlockMessgaePanel.Get()) {
            Transform& t = hint->transform();
            // Makes the hint the last sibling, drawn above the others: with five children it gets
            // index 4.
            if (Transform* parent = t.parent()) t.SetSiblingIndex(parent->childCount() - 1);
            hint->SetActive(true);
        }
        return;
    }
    if (TrackNo < 1 || TrackNo > 6) return;
    // GameData counts from 0 and RewardProperties from 1: track 3 is stored as 2 here and passed
    // as 3 below.
    GameData::trackNo = TrackNo - 1;
    if (IsForest) RewardProperties::Instance().SetTrackSelected(TrackNo);
    if (IsDesert) RewardProperties::Instance().SetDesertTrackSelected(TrackNo);
}

}  // namespace Velomark
