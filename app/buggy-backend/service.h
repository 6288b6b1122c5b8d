#pragma once
// The accounts service and the social stand-in as one object: start it in-process (the game does
// when no service address is configured) or through buggy-backend's main.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/buggy-backend/accounts_api.h"

namespace Velomark::backend {

struct ServiceOptions {
    int port = 0;                  // accounts port; 0 picks one
    std::string db = "backend.sqlite";  // SQLite file, or a postgresql:// URL
    int social_port = -1;          // -1: no stand-in here; 0 picks one
    std::string social_url;        // a stand-in started elsewhere (else the own one, if any)
    std::string social_secret;     // the app secret shown to the stand-in; random when empty
    AccountsConfig accounts;
    int threads = 16;              // request threads per listener
    ServiceLog::Sink log_sink;     // where log lines go (stderr when empty)
    std::function<std::int64_t()> clock;  // seconds since the epoch, for tests (wall clock when empty)
};

class Service {
public:
    // Opens the store, binds both listeners and starts serving. Null on failure, with the reason
    // in *error.
    static std::unique_ptr<Service> Start(const ServiceOptions& options, std::string* error);
    // The game's own copy when no service address is configured: both services on free ports,
    // the store in `data_folder`/backend.sqlite, a few request threads.
    static std::unique_ptr<Service> StartEmbedded(const std::string& data_folder, std::string* error);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    int port() const;
    int social_port() const;  // 0 when no stand-in is served here
    // Stops both listeners (waits for requests in flight); the destructor calls it too.
    void Stop();

    struct Parts;

private:
    explicit Service(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace Velomark::backend
