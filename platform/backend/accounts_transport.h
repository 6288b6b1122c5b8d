#pragma once
// How the accounts client's requests travel. The HTTP transport talks to the service; tests put
// a recording transport in its place and answer by hand.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/frame_start.h"

namespace engine {

struct AccountsRequest {
    std::string method = "POST";  // "POST" or "GET"
    std::string path;             // "/v1/login/email"
    std::string body;             // JSON text
    std::string titleId;
    std::string ticket;           // empty: the request carries none
    // Further headers (the social stand-in's bearer token).
    std::vector<std::pair<std::string, std::string>> headers;
};

class AccountsTransport {
public:
    // status 0 means no answer came (refused, unreachable, timed out); `body` then says why.
    using Answer = std::function<void(int status, const std::string& body)>;
    virtual ~AccountsTransport() = default;
    // `answer` runs exactly once, on the main thread at the start of a frame.
    virtual void Send(AccountsRequest request, Answer answer) = 0;
};

// One worker thread per request, so a slow answer never holds up another; each answer is handed
// to the main thread through a queue the frame start drains.
class HttpAccountsTransport : public AccountsTransport {
public:
    HttpAccountsTransport(std::string host, int port, std::chrono::milliseconds timeout);
    // Waits for the requests in flight (each ends by its time-out); their answers are dropped.
    ~HttpAccountsTransport() override;

    void Send(AccountsRequest request, Answer answer) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    void JoinFinished();

    std::string host_;
    int port_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<MainThreadQueue> queue_;
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

}  // namespace engine
