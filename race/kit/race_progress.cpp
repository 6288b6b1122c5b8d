/*
 * Draws the race-progress bar from the race manager's current state. Start makes small plain
 * textures in code, and OnGUI lays out the bar, its end marks and lap separators, and then the
 * racers' icons on top. Sizes and positions come from the functions of race_progress_layout, which
 * work on the shared Layout and may change it.
 */
#include "race/kit/race_progress.h"

#include "race/race_manager.h"
#include "race/racer_detail.h"

namespace Velomark::UI {
namespace {

// Makes a texture of one colour with four bytes per pixel, so a 4 x 12 texture takes 192 bytes.
// Alpha is opaque unless given; only the bar's background passes its own.
std::shared_ptr<engine::Texture> Colour(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    auto t = engine::Texture::Solid(name, w, h);
    t->pixels.resize(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = r;
        t->pixels[i + 1] = g;
        t->pixels[i + 2] = b;
        t->pixels[i + 3] = a;
    }
    return t;
}

}  // namespace

void Race_Progress::Start() {
    // A race manager assigned beforehand is kept; otherwise the one on the same object is used.
    if (!RaceManagerComponent) RaceManagerComponent = GetComponent<Race_Manager>();
    background_ = Colour("kit/progress_bg", 4, 12, 40, 44, 56, 220);
    fill_ = Colour("kit/progress_fill", 4, 12, 60, 170, 90);
    racer_ = Colour("kit/progress_racer", 14, 14, 250, 210, 40);
    rival_ = Colour("kit/progress_rival", 10, 10, 220, 60, 50);
    destroyed_ = Colour("kit/progress_destroyed", 10, 10, 90, 90, 90);
    separator_ = Colour("kit/progress_lap", 2, 20, 240, 240, 240);
    mark_ = Colour("kit/progress_mark", 4, 20, 255, 255, 255);
}

void Race_Progress::OnGUI() {
    Race_Manager* m = RaceManagerComponent.Get();
    if (!m) return;
    ProgressBarLayout& l = Layout;
    const int laps = ProgressLaps(m->RaceLaps);
    // Has to run before anything reads ProgressBarSize, because for a vertical bar it may shorten
    // that size in the layout l refers to.
    const engine::Vector2 at = ProgressControlCorner(l, engine::Screen::width(), engine::Screen::height());
    const bool vertical = l.ControlRotation == ProgressRotation::Vertical;
    // Along the bar: x to the right for a horizontal bar, upwards from the bottom for a vertical one.
    auto place = [&](float along, float across, float w, float h) {
        if (!vertical) return engine::Rect(at.x + along, at.y + across, w, h);
        return engine::Rect(at.x + across, at.y + l.ProgressOffset.x + l.ProgressBarSize - along, h, w);
    };
    engine::GUI::Box(vertical ? engine::Rect(at.x, at.y, l.ControlWidth, l.ControlHeight)
                              : engine::Rect(at.x, at.y, l.ControlWidth, l.ControlHeight),
                     "");
    engine::GUI::DrawTexture(place(l.ProgressOffset.x, l.ProgressOffset.y, l.ProgressBarSize,
                                   static_cast<float>(background_->height)),
                             background_);
    engine::GUI::DrawTexture(place(StartPointOffset.x, StartPointOffset.y, 4, 20), mark_);
    engine::GUI::DrawTexture(place(l.ProgressBarSize + EndPointOffset.x, EndPointOffset.y, 4, 20), mark_);
    for (float x : LapSeparators(l.ProgressBarSize, laps, l.ProgressOffset.x, l.LapSeperatorOffset.x)) {
        engine::GUI::DrawTexture(place(x, l.ProgressOffset.y + l.LapSeperatorOffset.y, 2, 20), separator_);
    }
    const float raceLength = m->RaceLength;
    for (const auto& r : m->ListRacers) {
        if (!r) continue;
        const bool player = r->IsPlayer();
        // The player keeps the player's colour even when destroyed; only rivals turn grey.
        const auto& icon = player ? racer_ : (r->RacerDestroyed() ? destroyed_ : rival_);
        const float half = static_cast<float>(icon->width / 2);
        float p = 0;
        if (raceLength > 0) {
            // A racer who finished is put at the end of the bar whatever distance is recorded for
            // it. One who was destroyed is placed by distance, even if also marked as finished.
            p = r->RacerFinished() && !r->RacerDestroyed()
                    ? l.ProgressBarSize
                    : RacerProgress(l.ProgressBarSize, raceLength, laps, r->RacerDistance(), m->IsRaceStarted);
        } else if (!player) {
            // Without a race length no progress can be worked out. Rivals are left out then, while
            // the player's icon is still drawn at the start of the bar.
            continue;
        }
        // Only the player's progress fills the bar, and at zero there is nothing to fill.
        if (player && p > 0) {
            engine::GUI::DrawTexture(place(l.ProgressOffset.x, l.ProgressOffset.y, p, static_cast<float>(fill_->height)), fill_);
        }
        // Subtracting half the width puts the middle of the icon, not its left edge, at the
        // progress point: 7 for the player's 14 wide icon, 5 for a rival's.
        engine::GUI::DrawTexture(place(l.ProgressOffset.x + p + PlayerIconsOffset.x - half,
                                       l.ProgressOffset.y + PlayerIconsOffset.y,
                                       static_cast<float>(icon->width), static_cast<float>(icon->height)),
                                 icon);
    }
}

}  // namespace Velomark::UI
