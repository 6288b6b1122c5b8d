/*
 * Reads the command line into a ParsedOptions whose service part is ready for Service::Start.
 * CLI11 writes each given value straight into that struct, so an option left out keeps its
 * ServiceOptions default. The exit code steers the caller: it stays -1 when the service may start,
 * becomes 0 for help and 2 for bad options, with the text to print in message.
 */
#include "app/buggy-backend/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace Velomark::backend {

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    ServiceOptions& o = out.service;
    CLI::App app{"buggy-backend: the accounts service and the social stand-in, on 127.0.0.1"};
    app.add_option("--port", o.port, "accounts port (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--db", o.db, "an SQLite file, or a postgresql:// URL");
    app.add_option("--social-port", o.social_port, "also serve the social stand-in on this port (0 picks one)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--social-url", o.social_url, "a social stand-in started elsewhere");
    app.add_option("--social-secret", o.social_secret, "the app secret shown to the social stand-in");
    app.add_option("--title-id", o.accounts.title_id, "the title id every call must carry");
    app.add_option("--template-id", o.accounts.template_id, "the recovery-mail template id (16 hex)")
        ->check([](const std::string& v) {
            // CLI11 takes an empty string from a check as success and other text as the error.
            // Both letter cases pass.
            const bool hex = v.size() == 16 && std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
            return hex ? std::string() : std::string("must be 16 hexadecimal characters");
        });
    bool no_stats = false;
    app.add_flag("--no-client-statistics", no_stats, "refuse statistics posted by clients");
    app.add_option("--ticket-ttl", o.accounts.ticket_ttl, "session ticket lifetime in seconds")
        ->check(CLI::Range(1, 365 * 86400));
    app.add_option("--threads", o.threads, "request threads per listener")->check(CLI::Range(1, 256));
    app.add_flag("--test-admin", o.accounts.test_admin, "turn on the admin routes (tests only)");

    // CLI11 takes a vector of arguments from its back, so the words go in last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to come first or asking for help
        // would end with status 2.
        out.exit_code = 0;
        out.message = app.help();
        return out;
    } catch (const CLI::ParseError& e) {
        out.exit_code = 2;
        out.message = std::string("buggy-backend: ") + e.what() + "\n" + app.help();
        return out;
    }
    // The flag is negative and the setting positive, so it is turned round once parsing has
    // succeeded.
    o.accounts.client_statistics = !no_stats;
    if (o.db.empty()) {
        out.exit_code = 2;
        out.message = "buggy-backend: --db must name a file or a postgresql:// URL";
    }
    return out;
}

}  // namespace Velomark::backend
