// The HTTP transport against a small local server: one answer per request, handed over only when
// the frame start drains it, time-outs and refused connections included, and no request waits
// behind another.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <thread>

#include "platform/backend/accounts_transport.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;

// Filled by the callbacks, which run inside DrainAll on the test's own thread, so it needs no
// lock. Status starts at -1 because 0 is what a request without an HTTP answer reports; calls
// shows whether a callback ran twice.
struct Answer {
    int calls = 0;
    int status = -1;
    std::string body;
};

// A server on a free loopback port. Binding comes before the thread starts, so port is known when
// the constructor returns; listening blocks, hence the thread. The destructor must stop the server
// before joining, or the join would wait for ever, and a thread left joinable would end the
// program.
class LocalServer {
public:
    LocalServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LocalServer() {
        server.stop();
        thread.join();
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Drains frame starts until `done` holds or two seconds pass.
template <class F>
bool DrainUntil(F done) {
    // 400 rounds of 5 ms make the two seconds. The condition is tested once more at the end, so an
    // answer handed over by the last drain still counts.
    for (int i = 0; i < 400 && !done(); ++i) {
        FrameStart::DrainAll();
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

TEST(HttpAccountsTransport, AnswersOnlyAtAFrameStartExactlyOnce) {
    LocalServer local;
    local.server.Post("/v1/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("X-Title-Id") + "|" + req.get_header_value("X-Session-Ticket") + "|" + req.body,
                        "text/plain");
    });
    HttpAccountsTransport transport("127.0.0.1", local.port, 2000ms);
    Answer a;
    transport.Send({"POST", "/v1/echo", "{}", "7E2A1", "T1"}, [&](int status, const std::string& body) {
        ++a.calls;
        a.status = status;
        a.body = body;
    });
    // Gives the local server ample time to answer, so that a count of 0 shows the answer being
    // held back, not merely still under way.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(a.calls, 0) << "an answer arrived outside a frame start";
    ASSERT_TRUE(DrainUntil([&] { return a.calls > 0; }));
    // Further drains would expose an answer that was queued twice.
    for (int i = 0; i < 5; ++i) FrameStart::DrainAll();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "7E2A1|T1|{}");
}

TEST(HttpAccountsTransport, ATimeOutAndARefusedConnectionEachEndInOneError) {
    LocalServer local;
    std::mutex m;
    std::condition_variable release;
    bool released = false;
    local.server.Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(m);
        // Waits up to 3 s, ten times the client's 300 ms limit, so the client gives up first.
        release.wait_for(lock, 3s, [&] { return released; });
        res.set_content("{}", "application/json");
    });
    HttpAccountsTransport transport("127.0.0.1", local.port, 300ms);
    Answer slow, refused;
    transport.Send({"POST", "/slow", "{}", "", ""}, [&](int status, const std::string&) {
        ++slow.calls;
        slow.status = status;
    });
    // A port nothing listens on: bind one and let it go.
    int closedPort = 0;
    {
        httplib::Server probe;
        closedPort = probe.bind_to_any_port("127.0.0.1");
    }
    HttpAccountsTransport nowhere("127.0.0.1", closedPort, 300ms);
    nowhere.Send({"POST", "/v1/x", "{}", "", ""}, [&](int status, const std::string& body) {
        ++refused.calls;
        refused.status = status;
        refused.body = body;
    });
    ASSERT_TRUE(DrainUntil([&] { return slow.calls > 0 && refused.calls > 0; }));
    {
        // Lets the handler finish now, so that shutting the server down need not wait out the 3 s.
        // The flag is changed under the mutex, because otherwise the handler could test it, miss
        // the notification and sleep on.
        std::lock_guard lock(m);
        released = true;
    }
    release.notify_all();
    for (int i = 0; i < 5; ++i) FrameStart::DrainAll();
    EXPECT_EQ(slow.calls, 1);
    // Neither request got an HTTP answer, so both report status 0; for the refused one the body
    // names the cause.
    EXPECT_EQ(slow.status, 0);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.body.find("Unreachable"), std::string::npos);
}

TEST(HttpAccountsTransport, ARequestNeverWaitsBehindAnother) {
    LocalServer local;
    std::mutex m;
    std::condition_variable cv;
    bool secondArrived = false;
    // The first answer comes only once the second request has reached the server: a client that
    // sent them one after the other would time the first out.
    local.server.Post("/first", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(m);
        // The predicate also covers a second request that arrives before this wait begins. 1500 ms
        // is under the transport's 3000 ms and the two seconds of DrainUntil, so if the requests
        // do not overlap the test sees the body "alone".
        const bool met = cv.wait_for(lock, 1500ms, [&] { return secondArrived; });
        res.set_content(met ? "met" : "alone", "text/plain");
    });
    local.server.Post("/second", [&](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard lock(m);
            secondArrived = true;
        }
        cv.notify_all();
        res.set_content("second", "text/plain");
    });
    HttpAccountsTransport transport("127.0.0.1", local.port, 3000ms);
    std::vector<std::string> order;
    std::string first;
    transport.Send({"POST", "/first", "", "", ""}, [&](int, const std::string& body) {
        first = body;
        order.push_back("first");
    });
    transport.Send({"POST", "/second", "", "", ""}, [&](int, const std::string&) { order.push_back("second"); });
    // Only the number of answers matters: the two may finish in either order, and the proof of
    // overlap is the body "met".
    ASSERT_TRUE(DrainUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(first, "met");
}

}  // namespace
