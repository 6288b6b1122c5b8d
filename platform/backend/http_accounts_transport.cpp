/*
 * Runs each accounts request on a thread of its own and hands the answer back through a
 * main-thread queue, so Send does not wait for the network. A worker uses copies of the host, port
 * and timeout, posts the status and body, then raises its finished flag. The worker list is shared
 * under workersMutex_: Send joins finished threads and adds the new one, and the destructor joins
 * the rest.
 */
#include <httplib.h>

#include <atomic>

#include "platform/backend/accounts_transport.h"

namespace engine {

HttpAccountsTransport::HttpAccountsTransport(std::string host, int port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout), queue_(std::make_shared<MainThreadQueue>()) {
    FrameStart::Register(queue_);
}

HttpAccountsTransport::~HttpAccountsTransport() {
    // The list is moved out under the lock and joined outside it, so destruction waits for
    // requests still running.
    std::vector<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

void HttpAccountsTransport::JoinFinished() {
    std::lock_guard lock(workersMutex_);
    // A thread is joined before its Worker is erased, because destroying a joinable std::thread
    // ends the program. The flag is the worker's last step, so the join is short.
    std::erase_if(workers_, [](Worker& w) {
        if (!std::atomic_ref<bool>(*w.finished).load()) return false;
        w.thread.join();
        return true;
    });
}

void HttpAccountsTransport::Send(AccountsRequest request, Answer answer) {
    JoinFinished();
    auto finished = std::make_shared<bool>(false);
    std::weak_ptr<MainThreadQueue> queue = queue_;
    std::thread thread([host = host_, port = port_, timeout = timeout_, request = std::move(request),
                        answer = std::move(answer), queue, finished]() mutable {
        httplib::Client client(host, port);
        // httplib takes whole seconds and the remaining microseconds apart: 2500 ms becomes 2 s
        // and 500000 us.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds);
        client.set_connection_timeout(seconds.count(), static_cast<time_t>(micros.count()));
        client.set_read_timeout(seconds.count(), static_cast<time_t>(micros.count()));
        client.set_write_timeout(seconds.count(), static_cast<time_t>(micros.count()));
        client.set_keep_alive(false);
        httplib::Headers headers;
        if (!request.titleId.empty()) headers.emplace("X-Title-Id", request.titleId);
        if (!request.ticket.empty()) headers.emplace("X-Session-Ticket", request.ticket);
        for (const auto& [name, value] : request.headers) headers.emplace(name, value);
        httplib::Result result = request.method == "GET"
                                     ? client.Get(request.path, headers)
                                     : client.Post(request.path, headers, request.body, "application/json");
        // Status 0 means that no HTTP answer came; ReadReply takes it as an error, since it lies
        // outside 200 to 299.
        int status = 0;
        std::string body;
        if (result) {
            status = result->status;
            body = std::move(result->body);
        } else {
            body = "{\"error\":\"Unreachable\",\"message\":\"" + httplib::to_string(result.error()) + "\"}";
        }
        // The answer is posted, not run on this thread; when the queue is gone it is dropped.
        if (auto q = queue.lock()) {
            q->Post([answer = std::move(answer), status, body = std::move(body)] { answer(status, body); });
        }
        std::atomic_ref<bool>(*finished).store(true);
    });
    std::lock_guard lock(workersMutex_);
    workers_.push_back({std::move(thread), std::move(finished)});
}

}  // namespace engine
