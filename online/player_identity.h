#pragma once
// Who the local player is online: the id (the nickname in public rooms and the id trap calls
// carry), the name in private rooms and the racer name sent with the car. The account manager
// links its own; until it does, the player is a random id from 1 to 998 and "Player".
#include <memory>
#include <string>

namespace Velomark {

class IPlayerIdentity {
public:
    virtual ~IPlayerIdentity() = default;
    virtual std::string PlayerID() const = 0;
    virtual std::string PlayerName() const = 0;
    virtual std::string PlayerGameName() const = 0;
};

class PlayerIdentityLink {
public:
    static void Set(std::shared_ptr<IPlayerIdentity> identity) { identity_ = std::move(identity); }
    // The linked identity, or the stand-in.
    static const IPlayerIdentity& Get();
    static void ResetForTests() { identity_.reset(); }

private:
    static inline std::shared_ptr<IPlayerIdentity> identity_;
};

// The identity of a player without an account: fixed once made.
class GuestIdentity final : public IPlayerIdentity {
public:
    // A random id from 1 to 998, from the run's seeded generator.
    GuestIdentity();
    GuestIdentity(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    std::string PlayerID() const override { return id_; }
    std::string PlayerName() const override { return name_; }
    std::string PlayerGameName() const override { return name_; }

private:
    std::string id_;
    std::string name_;
};

}  // namespace Velomark
