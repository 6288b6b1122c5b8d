#pragma once
// The services' log: one line per event, safe from every request thread. Lines carry codes,
// routes and account ids, never a password, ticket or token.
#include <functional>
#include <mutex>
#include <string>

namespace Velomark::backend {

class ServiceLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Without a sink, lines go to stderr.
    explicit ServiceLog(Sink sink = {}) : sink_(std::move(sink)) {}
    void Write(const std::string& line);

private:
    std::mutex mutex_;
    Sink sink_;
};

}  // namespace Velomark::backend
