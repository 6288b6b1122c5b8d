/*
 * Connects a run to its accounts and social services through process-wide current clients. Start
 * opens the credential store, settles a host and port for each service, and installs a client only
 * where the port is above 0. The returned object must outlive whatever uses those clients: RunGame
 * creates it before the Runtime, so it is destroyed after it.
 */
#include "app/buggy/online_services.h"

#include <charconv>
#include <chrono>

#include "platform/backend/accounts_transport.h"
#include "platform/backend/service_accounts_client.h"
#include "platform/core/log.h"
#include "platform/secure/credential_store.h"
#include "platform/social/stand_in_social_sdk.h"
#include "online/playfab_manager.h"

#ifdef BUGGY_EMBEDDED_ACCOUNTS
#include "app/buggy-backend/service.h"
#endif

namespace app {
namespace {

using engine::Log;

constexpr std::chrono::milliseconds kRequestTimeOut{10000};

}  // namespace

// Defined here so the header needs no service type; without the embedded service it is an empty
// struct.
struct OnlineServices::Embedded {
#ifdef BUGGY_EMBEDDED_ACCOUNTS
    std::unique_ptr<Velomark::backend::Service> service;
#endif
};

bool ParseServiceAddress(const std::string& text, std::string& host, int& port) {
    // The last colon splits the text, so "::1:80" gives host "::1" and port 80. The port must be
    // read to its end, which refuses "host:80x", and host and port stay untouched on failure.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    int value = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end || value < 1 || value > 65535) return false;
    host = text.substr(0, colon);
    port = value;
    return true;
}

std::unique_ptr<OnlineServices> OnlineServices::Start(const Options& options) {
    std::unique_ptr<OnlineServices> services(new OnlineServices());
    services->embedded_ = std::make_unique<Embedded>();

    if (auto store = engine::SecretboxCredentialStore::Open(options.dataDir)) {
        engine::CredentialStore::SetCurrent(std::move(store));
    } else {
        Log::Warning("Online: no credential store in the data folder; a password is kept for this run only");
    }

    std::string accountsHost = "127.0.0.1", socialHost = "127.0.0.1";
    int accountsPort = 0, socialPort = 0;
    if (!options.accounts.empty()) {
        if (!ParseServiceAddress(options.accounts, accountsHost, accountsPort)) {
            Log::Warning("Online: the accounts address '" + options.accounts + "' is not HOST:PORT; playing offline");
            accountsPort = 0;
        }
    } else {
#ifdef BUGGY_EMBEDDED_ACCOUNTS
        std::string error;
        services->embedded_->service = Velomark::backend::Service::StartEmbedded(options.dataDir.string(), &error);
        if (services->embedded_->service) {
            accountsPort = services->embedded_->service->port();
            socialPort = services->embedded_->service->social_port();
            Log::Info("Online: the accounts service runs in this game on port " + std::to_string(accountsPort));
        } else {
            Log::Warning("Online: the accounts service did not start: " + error);
        }
#else
        Log::Warning("Online: this build has no accounts service of its own; give one with --accounts");
#endif
    }
    // A malformed address also clears a port the embedded service may have set above, so social
    // features go off instead of falling back to it.
    if (!options.social.empty() && !ParseServiceAddress(options.social, socialHost, socialPort)) {
        Log::Warning("Online: the social address '" + options.social + "' is not HOST:PORT");
        socialPort = 0;
    }

    // Port 0 means no service was settled on, and no client is installed for it.
    if (accountsPort > 0) {
        engine::AccountsClient::SetCurrent(std::make_unique<engine::ServiceAccountsClient>(
            std::make_unique<engine::HttpAccountsTransport>(accountsHost, accountsPort, kRequestTimeOut),
            Velomark::PlayfabManager::TitleId));
    }
    if (socialPort > 0) {
        engine::SocialSdk::SetCurrent(std::make_unique<engine::StandInSocialSdk>(
            std::make_unique<engine::HttpAccountsTransport>(socialHost, socialPort, kRequestTimeOut), options.dataDir));
    }
    return services;
}

OnlineServices::~OnlineServices() {
    engine::SocialSdk::SetCurrent(nullptr);
    engine::AccountsClient::SetCurrent(nullptr);
    engine::CredentialStore::SetCurrent(nullptr);
#ifdef BUGGY_EMBEDDED_ACCOUNTS
    // The service pointer is null when an accounts address was given or the start failed, so there
    // may be nothing to stop.
    if (embedded_ && embedded_->service) embedded_->service->Stop();
#endif
}

}  // namespace app
