#pragma once
// The online services of a run: the credential store in the data folder, the accounts client and
// the social SDK stand-in, on the services the command line names or, without an accounts
// address, on the accounts service and social stand-in started in-process on a database in the
// data folder.
#include <memory>

#include "app/buggy/options.h"

namespace app {

class OnlineServices {
public:
    // Never fails: a service that cannot be reached or started leaves the game offline, with a
    // warning, and the account screens report it.
    static std::unique_ptr<OnlineServices> Start(const Options& options);
    // Drops the clients before the in-process service stops.
    ~OnlineServices();

    struct Embedded;

private:
    OnlineServices() = default;
    std::unique_ptr<Embedded> embedded_;
};

// "HOST:PORT" into its parts; false for anything else.
bool ParseServiceAddress(const std::string& text, std::string& host, int& port);

}  // namespace app
