#pragma once
// The ambient life and track lights as a player sees them: low-poly, vertex-coloured figures
// with the clips they play, and the signs and lamps of the bends and the start straight. Every
// builder makes its object under `parent` at the parent's origin; the caller places it.
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/track_layout.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace content::scenery {

// A flock's bird, about two metres across the wings, flapping ("Fly").
engine::GameObject& BuildBird(engine::GameObject& parent, tracks::Environment environment, int variant);

// A spectator with the clips named (of "idle", "cheer", "wave", "jump"; other names are logged
// and left out) and a shirt picked by `variant`.
engine::GameObject& BuildSpectator(engine::GameObject& parent, const std::vector<std::string>& clips, int variant);

// A grazing animal with "Idle" and "Walk": a deer on the island, a camel in the desert.
engine::GameObject& BuildCreatureFigure(engine::GameObject& parent, tracks::Environment environment);
inline constexpr float kCreatureHeight = 1.5f;

// A chevron board on two posts whose arrows point into the turn.
engine::GameObject& BuildArrowPanel(engine::GameObject& parent, bool turnsLeft);
// The board that scrolls (its renderer's texture offset is what moves).
inline constexpr const char* kArrowPanelBoard = "Chevrons";

// A dark sign with one chevron that lights (its child "Glow").
engine::GameObject& BuildNightArrow(engine::GameObject& parent, bool pointsLeft);

engine::GameObject& BuildLightPole(engine::GameObject& parent, float height);
// The bulbs hung between two pole tops (world positions), in `phases` groups that light in turn:
// children "Phase0", "Phase1" ... under the returned object, plus the unlit bulbs always seen.
engine::GameObject& BuildBulbSpan(engine::GameObject& parent, const engine::Vector3& from, const engine::Vector3& to,
                                  int bulbs, int phases);

// A leafy roof over the road on tree trunks, one section per spot (world poses).
engine::GameObject& BuildCanopy(engine::GameObject& parent, const std::vector<engine::Vector3>& positions,
                                const std::vector<engine::Quaternion>& rotations, float halfWidth,
                                tracks::Environment environment);

// A windmill whose sails (child "Sails") turn about its facing axis.
engine::GameObject& BuildWindmill(engine::GameObject& parent, tracks::Environment environment);
inline constexpr const char* kWindmillSails = "Sails";

// A thin vertical streak on a clear square, for rain drops drawn as sprites.
std::shared_ptr<engine::Texture> RainStreakTexture();

// The clips, shared by every figure of a kind.
std::shared_ptr<const engine::AnimationClip> SpectatorClip(const std::string& name);
std::shared_ptr<const engine::AnimationClip> CreatureClip(const std::string& name);

}  // namespace content::scenery
