/*
 * Keeps the one advert provider the game talks to and the platform it reports. Both sit in
 * function-local statics that Ads reads at each call, so a provider given to Use takes effect at
 * the next Current. With none installed, Current hands out a shared object that does nothing, and
 * callers need no null check.
 */
#include "platform/ads/ads.h"

#include <optional>

#include "platform/core/log.h"

namespace engine::ads {
namespace {

// Answers every question with "nothing there", so a build without a network shows no advert.
class NoAds final : public IAdsProvider {
public:
    void AddListener(InterfaceRef<IAdsListener>) override {}
    void Initialize(const std::string&, bool) override {}
    bool IsInitialized() const override { return false; }
    bool IsReady(const std::string&) const override { return false; }
    void Load(const std::string& placementId) override {
        Log::Debug("Ads: no advert provider is installed; '" + placementId + "' never loads");
    }
    void Show(const std::string&) override {}
};

std::shared_ptr<IAdsProvider>& Installed() {
    static std::shared_ptr<IAdsProvider> provider;
    return provider;
}

std::optional<AdPlatform>& PretendedPlatform() {
    static std::optional<AdPlatform> platform;
    return platform;
}

}  // namespace

std::string_view NameOf(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    // Reached by a value outside the enumerators; without a default label, compilers can warn
    // about an enumerator the switch misses.
    return "unknown";
}

std::string_view NameOf(AdPlatform platform) {
    switch (platform) {
        case AdPlatform::Android: return "Android";
        case AdPlatform::IPhone: return "iOS";
        case AdPlatform::Desktop: return "desktop";
        case AdPlatform::Other: return "other";
    }
    return "unknown";
}

// The reference does not own the provider: Use or ResetForTests may release it, so fetch it again
// rather than keep it.
IAdsProvider& Ads::Current() {
    static NoAds none;
    IAdsProvider* p = Installed().get();
    return p ? *p : none;
}

void Ads::Use(std::shared_ptr<IAdsProvider> provider) { Installed() = std::move(provider); }
bool Ads::HasProvider() { return Installed() != nullptr; }

AdPlatform Ads::Platform() {
    // A pretended platform wins over the macros. Their order matters: Android toolchains define
    // __linux__ too, and plain __APPLE__ also matches an iOS build.
    if (PretendedPlatform()) return *PretendedPlatform();
#if defined(__ANDROID__)
    return AdPlatform::Android;
#elif defined(__APPLE__) && defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
    return AdPlatform::IPhone;
#elif defined(__linux__) || defined(_WIN32) || defined(__APPLE__)
    return AdPlatform::Desktop;
#else
    return AdPlatform::Other;
#endif
}

void Ads::SetPlatformForTests(AdPlatform platform) { PretendedPlatform() = platform; }

void Ads::ResetForTests() {
    Installed().reset();
    PretendedPlatform().reset();
}

}  // namespace engine::ads
