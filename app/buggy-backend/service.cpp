#include "app/buggy-backend/service.h"

#include "app/buggy-backend/http_server.h"
#include "app/buggy-backend/secrets.h"
#include "app/buggy-backend/social_api.h"

namespace Velomark::backend {

// Members are destroyed from last to first, so each listener goes before the API its handler
// calls, and the store and log outlive both. Keep that order when adding a part.
struct Service::Parts {
    std::unique_ptr<ServiceLog> log;
    std::unique_ptr<Store> store;
    std::unique_ptr<SocialApi> social;
    std::unique_ptr<HttpServer> social_server;
    std::unique_ptr<SocialLink> social_link;
    std::unique_ptr<AccountsApi> accounts;
    std::unique_ptr<HttpServer> accounts_server;
};

Service::Service(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Runs after an explicit Stop as well, so stopping a listener twice has to be harmless.
Service::~Service() { Stop(); }

int Service::port() const { return parts_->accounts_server ? parts_->accounts_server->Port() : 0; }
int Service::social_port() const { return parts_->social_server ? parts_->social_server->Port() : 0; }

void Service::Stop() {
    // The accounts listener first: its requests may still ask the stand-in.
    if (parts_->accounts_server) parts_->accounts_server->Stop();
    if (parts_->social_server) parts_->social_server->Stop();
}

std::unique_ptr<Service> Service::StartEmbedded(const std::string& data_folder, std::string* error) {
    ServiceOptions o;
    o.db = data_folder + "/backend.sqlite";
    o.social_port = 0;
    o.threads = 4;
    return Start(o, error);
}

std::unique_ptr<Service> Service::Start(const ServiceOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Service> {
        if (error) *error = why;
        return nullptr;
    };
    if (!SecretsReady()) return fail("libsodium could not start");
    auto p = std::make_unique<Parts>();
    p->log = std::make_unique<ServiceLog>(o.log_sink);
    try {
        p->store = OpenStore(o.db);
    } catch (const StoreError& e) {
        return fail(e.what());
    }
    const std::string secret = o.social_secret.empty() ? RandomHex(24) : o.social_secret;
    std::string social_url = o.social_url;
    if (o.social_port >= 0) {
        p->social = std::make_unique<SocialApi>(DefaultSocialUsers(), secret, *p->log, o.clock);
        // The handler keeps a plain pointer to the API, which stays good when p is moved into the
        // Service.
        SocialApi* api = p->social.get();
        p->social_server = std::make_unique<HttpServer>(
            "social", [api](const HttpRequest& r) { return api->Handle(r); }, *p->log, o.threads);
        if (!p->social_server->Start(o.social_port))
            return fail("cannot bind the social port " + std::to_string(o.social_port) + " on 127.0.0.1");
        if (social_url.empty()) social_url = "http://127.0.0.1:" + std::to_string(p->social_server->Port());
    }
    if (!social_url.empty()) p->social_link = MakeHttpSocialLink(social_url, secret);
    // The link pointer is null when there is no social address, and FriendsBoard tests for that.
    p->accounts = std::make_unique<AccountsApi>(*p->store, o.accounts, p->social_link.get(), *p->log, o.clock);
    AccountsApi* api = p->accounts.get();
    p->accounts_server = std::make_unique<HttpServer>(
        "accounts", [api](const HttpRequest& r) { return api->Handle(r); }, *p->log, o.threads);
    // The public base is built from the port handed to the callback, not from o.port, which may be
    // 0.
    const bool bound = p->accounts_server->Start(
        o.port, [api](int port) { api->SetPublicBase("http://127.0.0.1:" + std::to_string(port)); });
    if (!bound) return fail("cannot bind the port " + std::to_string(o.port) + " on 127.0.0.1");
    return std::unique_ptr<Service>(new Service(std::move(p)));
}

}  // namespace Velomark::backend
