#pragma once
// The social network's SDK as the game uses it: initialise, log in with read permissions through
// a dialog, log out, graph requests, app requests, share links and the app link the game was
// opened with. Every result reaches the caller once, on the main thread at the start of a frame.
// Access tokens never reach a log.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/texture.h"

namespace engine {

struct SocialResult {
    std::string error;      // empty on success
    bool cancelled = false;
    std::string raw;        // the answer's text ("" for an empty answer)
    nlohmann::json json;    // the answer read as JSON (null when it is not)
    std::shared_ptr<Texture> texture;  // picture requests
    std::string url;        // app links
};

class SocialSdk {
public:
    using Done = std::function<void(const SocialResult&)>;
    virtual ~SocialSdk() = default;

    // Completes on a later frame, with or without a network.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string AccessToken() const = 0;
    virtual std::string UserId() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) = 0;
    virtual void LogOut() = 0;
    // "/me?fields=id,name", "/me/friends", "/{id}?fields=name", "/{id}/picture?...".
    virtual void Graph(const std::string& query, Done done) = 0;
    virtual void AppRequest(const std::string& message, const std::string& title, const std::string& data,
                            Done done) = 0;
    virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                           Done done) = 0;
    virtual void GetAppLink(Done done) = 0;
    virtual void ActivateApp() = 0;

    // The SDK the game uses; null until the app (or a test) sets one.
    static SocialSdk* Current();
    static void SetCurrent(std::unique_ptr<SocialSdk> sdk);
};

// Whether the device has a connection to the internet: a platform query that tests can set.
class Reachability {
public:
    static bool Internet();
    static void SetForTests(bool reachable);
    static void ResetForTests();
};

}  // namespace engine
