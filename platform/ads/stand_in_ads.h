#pragma once
// The advert network of builds that have none of their own: a full-screen panel that plays a
// countdown in place of a video, with a close button. Closing it before the countdown has run
// out skips the advert; closing it afterwards finishes it, and only then is it reported as
// finished. Loads take a short time, as a network's would, and a shown advert is used up until
// the next load.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace engine::ads {

class StandInAdvertPanel;

class StandInAds final : public IAdsProvider, public std::enable_shared_from_this<StandInAds> {
public:
    static constexpr const char* kPanelName = "AdvertPanel";

    struct Options {
        // How long an advert runs before its reward is earned.
        float advertSeconds = 15.0f;
        // How long a load takes before the placement is ready.
        float loadSeconds = 1.0f;
        // Placements loaded as soon as the network is initialised, as a network loads those of
        // the game's account.
        std::vector<std::string> placements;
    };

    explicit StandInAds(Options options);
    StandInAds() : StandInAds(Options{}) {}
    ~StandInAds() override;

    void AddListener(InterfaceRef<IAdsListener> listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override;
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;

    const Options& options() const { return options_; }
    bool IsShowing() const { return !showing_.empty(); }
    // Seconds of the advert on screen still to run (0 when it has run out or none shows).
    float SecondsLeft() const { return IsShowing() ? remaining_ : 0.0f; }

    // Runs the loads and the advert on screen; the panel calls it once a frame, on real time.
    void Tick(float dt);
    // The panel's close button.
    void Close();

private:
    template <class F>
    void Tell(F&& f);
    StandInAdvertPanel& Panel();

    Options options_;
    bool initialized_ = false;
    std::vector<InterfaceRef<IAdsListener>> listeners_;
    // Placements loading (seconds left) or ready (at or below 0).
    std::map<std::string, float, std::less<>> placements_;
    std::string showing_;
    float remaining_ = 0.0f;
    Ref<StandInAdvertPanel> panel_;
};

// The panel's object: survives scene loads, ticks the provider and shows the advert on top of
// everything while one runs.
class StandInAdvertPanel : public Behaviour {
public:
    std::weak_ptr<StandInAds> provider;
    Ref<GameObject> screen;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<Button> closeButton;
    Ref<Text> closeLabel;

    void Update() override;
    // Puts the advert's state on screen: shown or not, the time left, whether closing pays.
    void Refresh(bool showing, float secondsLeft, float share);
    void Close();

    static void Methods(MethodTable<StandInAdvertPanel>& m) { m.Add("Close", &StandInAdvertPanel::Close); }

    // Builds the panel on a new object kept across scene loads.
    static StandInAdvertPanel& Create();
};

}  // namespace engine::ads
