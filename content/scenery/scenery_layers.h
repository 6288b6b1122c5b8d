#pragma once
// The layers the race camera culls at its own distances, one per kind of scenery.
namespace content::scenery {

inline constexpr int kLayerStones = 10;
inline constexpr int kLayerBushes = 11;
inline constexpr int kLayerTrees = 12;
inline constexpr int kLayerHouses = 13;
inline constexpr int kLayerLightHouse = 14;
inline constexpr int kLayerEnvironment = 16;
inline constexpr int kLayerDestructable = 15;
inline constexpr int kLayerBigRocks = 17;

// Names them in the layer table (the camera culling finds them by name).
void NameSceneryLayers();

}  // namespace content::scenery
