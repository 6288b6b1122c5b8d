#pragma once
// A transport for tests: it keeps every request, and the test answers each one when it likes;
// answers reach the caller at the next frame start, as the HTTP transport's do.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backend/accounts_transport.h"

namespace engine {

class RecordingAccountsTransport : public AccountsTransport {
public:
    struct Sent {
        AccountsRequest request;
        Answer answer;
        bool answered = false;
        nlohmann::json Body() const { return nlohmann::json::parse(request.body, nullptr, false); }
    };

    RecordingAccountsTransport() : queue_(std::make_shared<MainThreadQueue>()) { FrameStart::Register(queue_); }

    void Send(AccountsRequest request, Answer answer) override {
        sent_->push_back({std::move(request), std::move(answer)});
    }

    // The requests, shared with the test after the transport has moved into a client.
    std::shared_ptr<std::vector<Sent>> log() const { return sent_; }
    std::shared_ptr<MainThreadQueue> queue() const { return queue_; }

private:
    std::shared_ptr<std::vector<Sent>> sent_ = std::make_shared<std::vector<Sent>>();
    std::shared_ptr<MainThreadQueue> queue_;
};

// The test's side of a recording transport.
class AccountsScript {
public:
    explicit AccountsScript(const RecordingAccountsTransport& t) : sent_(t.log()), queue_(t.queue()) {}

    size_t Count() const { return sent_->size(); }
    const RecordingAccountsTransport::Sent& At(size_t i) const { return sent_->at(i); }
    // Index of the first unanswered request to path, or -1.
    int Pending(const std::string& path) const {
        for (size_t i = 0; i < sent_->size(); ++i)
            if (!(*sent_)[i].answered && (*sent_)[i].request.path == path) return static_cast<int>(i);
        return -1;
    }
    // How many requests went to path, answered or not.
    int CountOf(const std::string& path) const {
        int n = 0;
        for (const auto& s : *sent_) n += s.request.path == path;
        return n;
    }
    // Answers request i (queued for the next frame start). False when it was answered already.
    bool Answer(size_t i, int status, const nlohmann::json& body) {
        auto& s = sent_->at(i);
        if (s.answered) return false;
        s.answered = true;
        queue_->Post([answer = s.answer, status, text = body.dump()] { answer(status, text); });
        return true;
    }
    bool Ok(size_t i, const nlohmann::json& body = nlohmann::json::object()) { return Answer(i, 200, body); }
    bool Fail(size_t i, int status, const std::string& code, const std::string& message = "") {
        return Answer(i, status, nlohmann::json{{"error", code}, {"message", message}});
    }
    // The first unanswered request to path; false when there is none.
    bool OkPending(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
        const int i = Pending(path);
        return i >= 0 && Ok(static_cast<size_t>(i), body);
    }
    bool FailPending(const std::string& path, int status, const std::string& code, const std::string& message = "") {
        const int i = Pending(path);
        return i >= 0 && Fail(static_cast<size_t>(i), status, code, message);
    }

private:
    std::shared_ptr<std::vector<RecordingAccountsTransport::Sent>> sent_;
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace engine
