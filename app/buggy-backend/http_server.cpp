/*
 * Puts a handler function behind a cpp-httplib server on the loopback address. Start sets the
 * limits, binds the port and runs the listener on its own thread; each request is then copied into
 * an HttpRequest, handed to the handler, and the answer copied back. The handler runs on pool
 * threads, so with more than one it must bear concurrent calls. Stop, which the destructor also
 * calls, ends the listener and waits for its thread before freeing the server.
 */
#include "app/buggy-backend/http_server.h"

#include <httplib.h>

#include <cctype>
#include <chrono>

namespace Velomark::backend {
namespace {

HttpRequest FromHttplib(const httplib::Request& req) {
    HttpRequest r;
    r.method = req.method;
    r.path = req.path;
    // emplace keeps the first value of a repeated key: "?a=1&a=2" gives a = 1.
    for (const auto& [key, value] : req.params) r.query.emplace(key, value);
    for (const auto& [key, value] : req.headers) {
        // HttpRequest::Header looks names up in lower case. The cast matters because tolower is
        // undefined for negative char values.
        std::string name = key;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        r.headers.emplace(name, value);
    }
    r.body = req.body;
    // A posted form's fields read like query members (the reset page posts one).
    if (req.method == "POST" && req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        // The test above looks at the start of the header only, so a type followed by ";
        // charset=utf-8" is also read as a form.
        httplib::Params form;
        httplib::detail::parse_query_text(req.body, form);
        // The URL's members are already in the map, so they win over form fields of the same name.
        for (const auto& [key, value] : form) r.query.emplace(key, value);
    }
    return r;
}

// Names the error for answers that the library made without calling the handler.
const char* CodeFor(int status) {
    switch (status) {
        case 404: return "NotFound";
        case 413: return "BodyTooLarge";
        case 400: return "MalformedBody";
        default: return "HttpError";
    }
}

}  // namespace

HttpServer::HttpServer(std::string name, Handler handler, ServiceLog& log, int threads)
    : name_(std::move(name)), handler_(std::move(handler)), log_(log), threads_(threads) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(int port, const std::function<void(int)>& on_bound) {
    server_ = std::make_unique<httplib::Server>();
    auto& s = *server_;
    const int threads = threads_;
    // The library takes ownership of the pool and deletes it when listening ends.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_payload_max_length(kMaxBody);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(100000);
    s.set_tcp_nodelay(true);
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        const HttpResponse out = handler_(FromHttplib(req));
        res.status = out.status;
        res.set_content(out.body, out.content_type.c_str());
        if (out.status >= 400 || out.status == 0) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // The path only: queries can carry tokens.
            log_.Write(name_ + " " + req.method + " " + req.path + " -> " + std::to_string(out.status) + " (" +
                       std::to_string(static_cast<int>(ms)) + " ms)");
        }
    };
    for (const char* pattern : {R"(/.*)"}) {
        s.Get(pattern, serve);
        s.Post(pattern, serve);
        s.Put(pattern, serve);
        s.Delete(pattern, serve);
        s.Patch(pattern, serve);
    }
    // Errors the library answers itself (too large, unreadable request, no route) get the
    // services' error body too.
    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // A body that is already there came from the handler, so it is left as it is.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(JsonError(res.status, CodeFor(res.status), "the request was refused").body, "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        log_.Write(name_ + " request to " + req.path + " failed inside the server");
        res.status = 500;
        res.set_content(JsonError(500, "InternalError", "the request could not be served").body, "application/json");
    });
    // Binding a given port yields only true or false, so failure is mapped to -1 and one test
    // below covers both ways of binding.
    port_ = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        port_ = 0;
        server_.reset();
        return false;
    }
    // Runs before the listener thread exists, so whatever depends on the port is set up before a
    // request can be handled.
    if (on_bound) on_bound(port_);
    thread_ = std::thread([&s] { s.listen_after_bind(); });
    // 0.11 has no readiness call: wait until the listener runs.
    for (int i = 0; i < 2000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// A second call, or one without a successful Start, returns at once because server_ is null.
void HttpServer::Stop() {
    if (!server_) return;
    server_->stop();
    // The thread still uses *server_, so it must be joined before the reset.
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

}  // namespace Velomark::backend
