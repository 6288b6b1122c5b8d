#pragma once
// What the accounts service asks of the social stand-in: is this token good, and who are this
// user's friends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velomark::backend {

struct SocialIdentity {
    std::string user_id;
    std::string name;
};

class SocialLink {
public:
    virtual ~SocialLink() = default;
    enum class Check { Valid, Invalid, Unavailable };
    virtual Check Introspect(const std::string& token, SocialIdentity* who) = 0;
    // The user's friends' social ids; nullopt when the stand-in does not answer.
    virtual std::optional<std::vector<std::string>> FriendsOf(const std::string& user_id) = 0;
};

// The stand-in over HTTP at base_url ("http://127.0.0.1:PORT"), showing the app secret.
std::unique_ptr<SocialLink> MakeHttpSocialLink(const std::string& base_url, const std::string& app_secret);

}  // namespace Velomark::backend
