/*
 * Turns a layout name into a race-ready track under a given root object. Geometry comes from a
 * process-wide cache guarded by one mutex, or from the track loader on a miss. BuildRaceTrack then
 * creates the objects, pairs them with the geometry to add race markers, places scenery, and
 * points Track and RaceTrackParts at the results. A failed load stops before any of that.
 */
#include "content/scenes/race_tracks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "content/scenery/track_scenery.h"
#include "content/tracks/track_builder.h"
#include "race/layout_items.h"
#include "race/track_setup.h"

namespace content {

using engine::GameObject;
using engine::Log;
using engine::Vector3;
using tracks::TrackError;
using tracks::TrackGeometry;

namespace {

// The ordering covers all three fields, so a change in any one makes a different map key. An
// edited file's earlier entry stays until ClearTrackCache.
struct CacheKey {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    friend bool operator<(const CacheKey& a, const CacheKey& b) {
        return std::tie(a.path, a.size, a.modified) < std::tie(b.path, b.size, b.modified);
    }
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

// Callers hold CacheMutex for as long as they use the returned map or an iterator into it.
std::map<CacheKey, std::shared_ptr<const TrackGeometry>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const TrackGeometry>> cache;
    return cache;
}

// The file's identity now; nothing when it cannot be read (LoadTrack then reports why).
std::optional<CacheKey> KeyOf(const std::string& layout) {
    std::error_code ec;
    const std::filesystem::path file = tracks::TrackDataDir() / (layout + ".json");
    CacheKey key;
    // Normalised so that spellings such as a/./b and a/b share an entry. A successful call resets
    // ec, so it is checked before the next step can overwrite a failure.
    key.path = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec) return std::nullopt;
    key.size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    key.modified = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return key;
}

// The kit closes a lap on the finish trigger and locks a car's triggers for a moment after the
// start trigger. The generator puts both gates on the start line, so a car meets them in the same
// physics step and, when the start comes first, the lock swallows the finish and the lap is lost.
// Moving the start gate a few metres on (short of the first waypoint) makes the finish always
// come first.
void MoveStartGatePastFinish(GameObject& start, const TrackGeometry& g) {
    // The lead is half the way to the first waypoint, at most 3 m: a waypoint at 4 m gives 2 m,
    // one at 10 m gives 3 m. The 6 m fallback also gives 3 m.
    const float firstWaypoint = g.waypoints.empty() ? 6.0f : g.waypoints.front().distance;
    const float lead = std::min(3.0f, 0.5f * firstWaypoint);
    engine::Transform& t = start.transform();
    Vector3 ahead = t.forward();
    // Only the horizontal heading counts, so the gate keeps its height on a slope. A nearly
    // vertical forward leaves no heading to normalise, and the gate stays put.
    ahead.y = 0.0f;
    if (ahead.sqrMagnitude() < 1e-6f) return;
    t.SetPosition(t.position() + ahead.normalized() * lead);
}

void AddMarkers(const tracks::TrackObjects& o, const TrackGeometry& g) {
    if (GameObject* w = o.waypoints.Get()) w->AddComponent<Velomark::WayPointManager>();
    // Object i belongs to geometry waypoint i; a missing object is skipped without shifting the
    // later pairs.
    for (size_t i = 0; i < o.waypointItems.size() && i < g.waypoints.size(); ++i) {
        GameObject* item = o.waypointItems[i].Get();
        if (!item) continue;
        const tracks::Waypoint& wp = g.waypoints[i];
        auto& marker = item->AddComponent<Velomark::WayPointItem>();
        marker.SoftBrakeSpeed = wp.softBrakeSpeed;
        marker.HardBrakeSpeed = wp.hardBrakeSpeed;
        marker.LeftWide = wp.leftWidth;
        marker.RightWide = wp.rightWidth;
        marker.SeperatedWiders = wp.leftWidth != wp.rightWidth;
        // The edges lie along the waypoint's own right axis: at x = 100 with right along +x and
        // widths 4 and 5, the left edge is at 96 and the right at 105.
        marker.LeftLine = wp.pose.position - wp.pose.right() * wp.leftWidth;
        marker.RightLine = wp.pose.position + wp.pose.right() * wp.rightWidth;
    }
    if (GameObject* s = o.spawnPoints.Get()) s->AddComponent<Velomark::SpawnPointManager>();
    for (const auto& item : o.spawnPointItems) {
        if (GameObject* spawn = item.Get()) spawn->AddComponent<Velomark::SpawnPointItem>();
    }
    if (GameObject* c = o.checkPoints.Get()) c->AddComponent<Velomark::CheckPointManager>();
    for (const auto& item : o.checkPointItems) {
        if (GameObject* checkpoint = item.Get()) checkpoint->AddComponent<Velomark::CheckPointItem>();
    }
    if (GameObject* start = o.startPoint.Get()) {
        start->AddComponent<Velomark::StartPointItem>();
        MoveStartGatePastFinish(*start, g);
    }
    if (GameObject* finish = o.finishPoint.Get()) finish->AddComponent<Velomark::FinishPointItem>();
}

}  // namespace

std::string TrackTemplatePath(std::string_view layout) { return "Tracks/" + std::string(layout); }

// The mutex covers the lookup and the store but not the generation, so two threads that miss
// together may both generate; the last one stored stays in the cache. On a hit, error is left
// untouched.
std::shared_ptr<const TrackGeometry> LoadTrackOnce(const std::string& layout, TrackError* error) {
    // A name that leaves the data folder must reach LoadTrack's refusal, never a cached track.
    const bool plainName = layout.find_first_of("/\\") == std::string::npos && layout.find("..") == std::string::npos;
    // Taken before loading: if the file is rewritten meanwhile, the result is filed under the
    // older identity and a later call that sees the new one loads again. Without a key the result
    // is not kept.
    const std::optional<CacheKey> key = plainName ? KeyOf(layout) : std::nullopt;
    if (key) {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto it = Cache().find(*key);
        if (it != Cache().end()) return it->second;
    }
    std::shared_ptr<const TrackGeometry> geometry = tracks::LoadTrack(layout, error);
    if (geometry && key) {
        std::lock_guard<std::mutex> lock(CacheMutex());
        Cache()[*key] = geometry;
    }
    return geometry;
}

// Drops only the cache's own references; geometry still held through a shared_ptr elsewhere lives
// on.
void ClearTrackCache() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
}

bool BuildRaceTrack(GameObject& root, const std::string& layout) {
    const auto began = std::chrono::steady_clock::now();
    TrackError error;
    std::shared_ptr<const TrackGeometry> geometry = LoadTrackOnce(layout, &error);
    if (!geometry) {
        root.SetName(layout);
        Log::Error("Track '" + layout + "' was not built: " + error.ToString());
        return false;
    }
    const tracks::TrackObjects o = tracks::BuildTrack(root, geometry);
    const TrackGeometry& g = *geometry;
    AddMarkers(o, g);
    scenery::PlaceTrackScenery(root, o.props.Get(), g);

    auto& track = root.AddComponent<Track>();
    track.Laps = g.laps;
    track.wayPoints = o.waypoints;
    track.spawnPoints = o.spawnPoints;
    track.startPoint = o.startPoint;
    track.finishPoint = o.finishPoint;
    if (GameObject* boxes = o.powerUps.Get()) track.powerUpContainer = &boxes->transform();
    if (GameObject* coins = o.coins.Get()) track.coinsContainer = &coins->transform();

    auto& parts = root.AddComponent<RaceTrackParts>();
    parts.layout = layout;
    parts.checkPoints = o.checkPoints;
    parts.terrain = o.terrain;
    parts.road = o.road;
    parts.props = o.props;

    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    char details[160];
    // Text longer than the buffer is cut short. The closing bracket in this format pairs with the
    // one opened in the log line below.
    std::snprintf(details, sizeof details,
                  "%.0f m a lap, %zu waypoints, %zu checkpoints, %zu grid slots, %zu props) in %.0f ms",
                  static_cast<double>(g.length), g.waypoints.size(), g.checkpoints.size(), g.spawnPoints.size(),
                  g.props.size(), ms);
    Log::Info("Track built: " + g.name + " (" + tracks::EnvironmentName(g.environment) + ", " + details);
    return true;
}

void RegisterTrackTemplates(engine::Runtime& runtime) {
    for (const char* name : tracks::kTrackNames) {
        const std::string layout = name;
        // The layout is captured by copy because the builder can outlive this loop pass. The
        // returned bool is dropped, so a failed load shows in the log and in the missing Track.
        runtime.RegisterTemplate(TrackTemplatePath(layout),
                                 [layout](GameObject& root) { BuildRaceTrack(root, layout); });
    }
}

}  // namespace content
