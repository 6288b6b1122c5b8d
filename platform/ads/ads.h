#pragma once
// Rewarded video adverts as the game sees an advertising network: initialise with the game's id,
// load a placement, ask whether it is ready, show it, and hear back through a listener what
// became of it. Which network stands behind this is chosen by the program that installs a
// provider; until one is installed nothing is ever ready.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/interface_ref.h"

namespace engine::ads {

// What became of a shown advert.
enum class ShowResult { Failed, Skipped, Finished };
std::string_view NameOf(ShowResult result);

// The platforms an advertising network tells apart.
enum class AdPlatform { Android, IPhone, Desktop, Other };
std::string_view NameOf(AdPlatform platform);

// Told what the network did. Implemented by a component, so a listener that is gone is skipped.
class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsStart(const std::string& placementId) = 0;
    virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;
    // Listeners are held weakly; adding one twice keeps one.
    virtual void AddListener(InterfaceRef<IAdsListener> listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;
};

class Ads {
public:
    // The installed provider, or one that never has an advert ready.
    static IAdsProvider& Current();
    static void Use(std::shared_ptr<IAdsProvider> provider);
    static bool HasProvider();

    // The platform this build runs on; tests may pretend to be another.
    static AdPlatform Platform();
    static void SetPlatformForTests(AdPlatform platform);

    static void ResetForTests();
};

}  // namespace engine::ads
