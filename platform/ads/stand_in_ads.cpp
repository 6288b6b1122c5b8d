/*
 * Plays a timed panel in place of an advert video and reports to listeners as a network would.
 * Load gives a placement a countdown, Tick runs it down until IsReady holds, Show uses the
 * placement up, and Close decides from the time left whether the advert was finished or skipped.
 * The panel is also the clock: its Update calls Tick, so nothing advances until Panel has created
 * one. The panel refers to the provider weakly and does not keep it alive.
 */
#include "platform/ads/stand_in_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/ui_tree.h"

namespace engine::ads {

StandInAds::StandInAds(Options options) : options_(std::move(options)) {
    // The finite test is needed for NaN, which a comparison with 0 lets through. A length of 0 is
    // accepted and means the reward is earned at once.
    if (!std::isfinite(options_.advertSeconds) || options_.advertSeconds < 0.0f) {
        Log::Warning("StandInAds: an advert length of " + std::to_string(options_.advertSeconds) +
                     " s makes no sense; adverts run 15 s");
        options_.advertSeconds = 15.0f;
    }
    if (!std::isfinite(options_.loadSeconds) || options_.loadSeconds < 0.0f) options_.loadSeconds = 1.0f;
}

StandInAds::~StandInAds() {
    // The panel belongs to the runtime; a provider that goes away takes its panel with it.
    if (StandInAdvertPanel* panel = panel_.Get()) Destroy(panel->gameObject());
}

void StandInAds::AddListener(InterfaceRef<IAdsListener> listener) {
    if (!listener) return;
    for (const auto& l : listeners_)
        if (l.component() == listener.component()) return;
    listeners_.push_back(std::move(listener));
}

// Calls f on a copy of the list, so a callback that adds a listener cannot invalidate the loop.
// Each listener is looked up again just before its call, since an earlier callback may have
// destroyed it.
template <class F>
void StandInAds::Tell(F&& f) {
    std::erase_if(listeners_, [](const auto& l) { return !l; });
    const auto listeners = listeners_;  // a listener may add another
    for (const auto& l : listeners)
        if (IAdsListener* live = l.Get()) f(*live);
}

void StandInAds::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    // Set before the loads below, because Load refuses to work while this is false. Later calls
    // return above, so the placements are not loaded twice.
    initialized_ = true;
    Log::Info("StandInAds: initialised for game " + gameId + (testMode ? " in test mode" : ""));
    for (const std::string& p : options_.placements) Load(p);
}

bool StandInAds::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second <= 0.0f;
}

void StandInAds::Load(const std::string& placementId) {
    if (!initialized_) {
        Log::Warning("StandInAds: '" + placementId + "' cannot load before the network is initialised");
        return;
    }
    Panel();  // the clock that finishes the load
    // try_emplace leaves an existing entry alone: loading again neither restarts a running
    // countdown nor takes back a placement that is ready.
    placements_.try_emplace(placementId, options_.loadSeconds);
}

void StandInAds::Show(const std::string& placementId) {
    if (IsShowing() || !IsReady(placementId)) {
        const std::string why = IsShowing() ? "another advert is on screen" : "it is not ready";
        // A refused request sends an error and then a finish with Failed, so a listener waiting
        // for the end gets its answer. An advert already on screen is not disturbed.
        Tell([&](IAdsListener& l) { l.OnAdsError("'" + placementId + "' cannot be shown: " + why); });
        Tell([&](IAdsListener& l) { l.OnAdsFinish(placementId, ShowResult::Failed); });
        return;
    }
    placements_.erase(placementId);  // used up until the next load
    showing_ = placementId;
    remaining_ = options_.advertSeconds;
    Panel().Refresh(true, remaining_, 0.0f);
    Tell([&](IAdsListener& l) { l.OnAdsStart(placementId); });
}

void StandInAds::Tick(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) return;
    // Ready ids are collected first and announced after the loop, because a listener may answer
    // with Show or Load, which change the map being walked.
    std::vector<std::string> ready;
    for (auto& [id, left] : placements_) {
        if (left <= 0.0f) continue;
        left -= dt;
        if (left <= 0.0f) ready.push_back(id);
    }
    for (const std::string& id : ready) Tell([&](IAdsListener& l) { l.OnAdsReady(id); });
    if (!IsShowing()) return;
    remaining_ = std::max(0.0f, remaining_ - dt);
    // The played part of the advert: with 3.75 s left of 15 s it is 1 - 0.25 = 0.75. A zero-length
    // advert counts as fully played, which also avoids dividing by zero.
    const float share = options_.advertSeconds > 0.0f ? 1.0f - remaining_ / options_.advertSeconds : 1.0f;
    Panel().Refresh(true, remaining_, share);
}

void StandInAds::Close() {
    if (!IsShowing()) return;
    // Cleared before the listeners hear of the finish, so one of them can show another advert from
    // its callback. The result is worked out before that call too, as a new Show would reset the
    // remaining time.
    const std::string placement = std::exchange(showing_, std::string());
    const ShowResult result = remaining_ <= 0.0f ? ShowResult::Finished : ShowResult::Skipped;
    Panel().Refresh(false, 0.0f, 0.0f);
    Tell([&](IAdsListener& l) { l.OnAdsFinish(placement, result); });
}

StandInAdvertPanel& StandInAds::Panel() {
    if (StandInAdvertPanel* live = panel_.Get()) return *live;
    StandInAdvertPanel& created = StandInAdvertPanel::Create();
    // This needs the provider to be owned by a shared_ptr; otherwise the weak pointer is empty and
    // the panel's Update and Close do nothing.
    created.provider = weak_from_this();
    panel_ = &created;
    // A panel that comes back after its runtime was replaced shows the advert still running.
    created.Refresh(IsShowing(), remaining_, 0.0f);
    return created;
}

// ---- the panel ----

void StandInAdvertPanel::Update() {
    if (auto p = provider.lock()) p->Tick(Time::unscaledDeltaTime());
}

void StandInAdvertPanel::Close() {
    if (auto p = provider.lock()) p->Close();
}

void StandInAdvertPanel::Refresh(bool showing, float secondsLeft, float share) {
    if (GameObject* s = screen.Get()) s->SetActive(showing);
    // A hidden panel keeps its old texts; the next call with showing set rewrites them.
    if (!showing) return;
    const bool earned = secondsLeft <= 0.0f;
    if (Text* t = countdown.Get()) {
        // Rounding up shows 14.2 s as 15 and 0.1 s as 1, so the countdown does not read 0 before
        // the reward is earned.
        t->text = earned ? "Reward earned! Close the advert to collect it."
                         : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
    }
    if (Image* bar = progress.Get()) bar->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
    if (Text* label = closeLabel.Get()) label->text = earned ? "Collect" : "Close";
    // Enter collects a reward once it is earned, but never skips an advert.
    if (Button* b = closeButton.Get()) b->isDefault = earned;
}

namespace {

Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    // Labels ignore presses, so the one covering the close button lets them reach the button.
    text.raycastTarget = false;
    return text;
}

// Anchors on opposite corners with no size difference make the rectangle follow its parent's size.
void Stretch(GameObject& o) {
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
}

}  // namespace

StandInAdvertPanel& StandInAdvertPanel::Create() {
    GameObject& root = GameObject::Create(StandInAds::kPanelName);
    DontDestroyOnLoad(root);
    StandInAdvertPanel& panel = root.AddComponent<StandInAdvertPanel>();

    // Canvas units of a 1280 x 720 layout, scaled with the window's width so it fits any shape.
    GameObject& screen = CreateChild(root, "Screen");
    Canvas& canvas = screen.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // above every screen of the game
    screen.AddComponent<CanvasScaler>().referenceResolution = Vector2(1280.0f, 720.0f);
    panel.screen = &screen;

    GameObject& cover = CreateUiElement(screen, "Cover", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    Stretch(cover);
    cover.AddComponent<Image>().color = Color(0.03f, 0.03f, 0.06f, 1.0f);  // takes every press

    GameObject& video = CreateUiElement(screen, "Video", Vector2(0.0f, 40.0f), Vector2(960.0f, 440.0f));
    video.AddComponent<Image>().color = Color(0.12f, 0.32f, 0.55f, 1.0f);
    Label(video, "Title", Vector2(0.0f, 90.0f), Vector2(900.0f, 90.0f), 64).text = "Rewarded video";
    Label(video, "Message", Vector2(0.0f, -40.0f), Vector2(900.0f, 80.0f), 34).text =
        "Watch to the end to earn your reward";

    GameObject& track = CreateUiElement(screen, "ProgressTrack", Vector2(0.0f, -210.0f), Vector2(960.0f, 18.0f));
    Image& trackImage = track.AddComponent<Image>();
    trackImage.color = Color(1.0f, 1.0f, 1.0f, 0.25f);
    trackImage.raycastTarget = false;
    GameObject& fill = CreateUiElement(track, "Fill", Vector2(0.0f, 0.0f), Vector2(960.0f, 18.0f));
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.color = Color(1.0f, 0.8f, 0.2f, 1.0f);
    // Refresh reveals this bar through its fill amount, so its rectangle keeps the full track
    // width.
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.raycastTarget = false;
    fillImage.SetFillAmount(0.0f);
    panel.progress = &fillImage;

    panel.countdown = &Label(screen, "Countdown", Vector2(0.0f, -265.0f), Vector2(1100.0f, 60.0f), 36);

    GameObject& close = CreateUiElement(screen, "CloseButton", Vector2(530.0f, 310.0f), Vector2(180.0f, 70.0f));
    close.AddComponent<Image>().color = Color(0.85f, 0.2f, 0.2f, 1.0f);
    Button& button = close.AddComponent<Button>();
    // The name must match the entry in Methods. A press runs the panel's Close, which passes it to
    // the provider.
    button.onClick.AddBinding(panel, "Close");
    panel.closeButton = &button;
    panel.closeLabel = &Label(close, "Label", Vector2(0.0f, 0.0f), Vector2(180.0f, 70.0f), 32);

    // Starts hidden; Refresh switches this child on and off while the root stays active, so Update
    // goes on ticking loads between adverts.
    screen.SetActive(false);
    return panel;
}

}  // namespace engine::ads
