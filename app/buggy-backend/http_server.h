#pragma once
// Serves one handler on 127.0.0.1 with cpp-httplib, on its own threads.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/buggy-backend/http_types.h"
#include "app/buggy-backend/service_log.h"

namespace httplib {
class Server;
}

namespace Velomark::backend {

class HttpServer {
public:
    static constexpr std::size_t kMaxBody = 256 * 1024;
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer(std::string name, Handler handler, ServiceLog& log, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds 127.0.0.1:port (0 picks one) and starts serving; false when the port cannot be bound.
    // `on_bound` runs with the bound port before the first request is taken.
    bool Start(int port, const std::function<void(int)>& on_bound = {});
    void Stop();
    int Port() const { return port_; }

private:
    std::string name_;
    Handler handler_;
    ServiceLog& log_;
    int threads_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace Velomark::backend
