// The accounts service's request parsing under mutated requests: first straight into the route
// dispatcher (method, path, query and body all mutated), then as raw bytes to the listening
// server. Whatever comes in, the answer is one well-formed JSON error or success (or a page),
// never a crash, and the service keeps serving. Inputs that ever crashed it live in
// crashes/backend/ and are replayed first.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/buggy-backend/accounts_api.h"
#include "app/buggy-backend/secrets.h"
#include "app/buggy-backend/service.h"
#include "tests/fuzz/mutator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace backend = Velomark::backend;
using buggy::fuzz::Mutator;
using buggy::fuzz::ReadFolder;

// Fixed, so that each run starts the mutator the same way. The raw shards use this value plus 1 to
// plus 4, so no shard shares a seed with the dispatcher test.
constexpr std::uint64_t kSeed = 20270116;
constexpr int kDispatchInputs = 20000;
// The total over all shards: 800 over 4 gives 200 inputs each. The division is a whole-number one,
// so a total that is not a multiple of kRawShards loses its remainder.
constexpr int kRawInputs = 800;
constexpr int kRawShards = 4;

const std::string& Folder() {
    static const std::string dir = BUGGY_FUZZ_DIR;
    return dir;
}

// The input in hand. It is set before the input is handed over, so that both the sanitizer
// callback and TearDown can save it; set it first in any new loop as well.
std::string g_current;
void WriteCurrent(const char* why) {
    const std::string file = std::string(BUGGY_FUZZ_OUT) + "/backend-crash-input";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the message that points to it. Each call replaces the previous file.
    std::ofstream(file, std::ios::binary) << g_current;
    std::fprintf(stderr, "%s; the input is in %s: keep it under tests/fuzz/crashes/backend/\n", why, file.c_str());
}

const std::vector<std::string> kDictionary = {
    "{", "}", "[", "]", ",", ":", "\"", "\\u0000", "\\ud800", "\\\"", "null", "true", "false", "-1", "1e400",
    "2147483648", "9223372036854775808", "\"email\"", "\"password\"", "\"display_name\"", "\"data\"", "\"keys\"",
    "\"statistics\"", "\"value\"", "\"max\"", "\"start\"", "\"friend_account_id\"", "'; DROP TABLE accounts;--",
    "\xff", "\xc0\xaf", "/v1/", "/admin/", "?token=", "&", "=", "%00", "%ZZ", "\n", "POST ", "GET "};

// "METHOD PATH?QUERY\nBODY" -> a request with the right title id and, when given, a ticket.
backend::HttpRequest ToRequest(const std::string& text, const std::string& ticket) {
    backend::HttpRequest r;
    // Any text gives a request: without a newline the body is empty, and without a space the whole
    // line is the method and the path is empty.
    const std::size_t line_end = text.find('\n');
    const std::string line = text.substr(0, line_end);
    r.body = line_end == std::string::npos ? std::string() : text.substr(line_end + 1);
    const std::size_t space = line.find(' ');
    r.method = line.substr(0, space);
    std::string target = space == std::string::npos ? std::string() : line.substr(space + 1);
    const std::size_t q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) {
        std::string query = target.substr(q + 1);
        std::size_t at = 0;
        // The bound includes the end, so a trailing separator still yields a last, empty pair. For
        // "a=1&" the first pass stores a with 1 and moves to 4, which is the size; the second
        // stores an empty name and leaves. Percent escapes are passed on undecoded.
        while (at <= query.size()) {
            const std::size_t amp = query.find('&', at);
            const std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
            const std::size_t eq = pair.find('=');
            r.query.emplace(pair.substr(0, eq), eq == std::string::npos ? std::string() : pair.substr(eq + 1));
            if (amp == std::string::npos) break;
            at = amp + 1;
        }
    }
    // Set on every request, whatever the mutation did, so that inputs are not all turned away for
    // a missing title.
    r.headers["x-title-id"] = "7E2A1";
    if (!ticket.empty()) r.headers["x-session-ticket"] = ticket;
    return r;
}

::testing::AssertionResult WellFormed(const backend::HttpResponse& res) {
    if (res.status < 200 || res.status > 599) return ::testing::AssertionFailure() << "status " << res.status;
    // Only JSON answers are looked into; a page passes on its status alone.
    if (res.content_type != "application/json") return ::testing::AssertionSuccess();
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object and so fails the next check.
    const auto j = nlohmann::json::parse(res.body, nullptr, false);
    if (!j.is_object()) return ::testing::AssertionFailure() << "not a JSON object: " << res.body;
    if (res.status >= 400 && !(j.contains("error") && j["error"].is_string() && j.contains("message")))
        return ::testing::AssertionFailure() << "an error without its code: " << res.body;
    // The check before this one has already made sure that "error" exists, which reading a key of
    // a const object relies on. Keep the two in this order.
    if (res.status == 500 && j["error"] != "StorageError")
        return ::testing::AssertionFailure() << "a server fault: " << res.body;
    return ::testing::AssertionSuccess();
}

class BackendFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(backend::SecretsReady());
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { WriteCurrent("the sanitizers stopped the accounts service"); });
#endif
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash before the parameter, which would otherwise
        // split the folder name into two levels.
        for (char& c : name) c = c == '/' ? '_' : c;
        // The process id and the test name together keep shards that run side by side out of each
        // other's database files.
        dir_ = std::filesystem::temp_directory_path() / ("buggy-backend-fuzz-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (HasFailure()) WriteCurrent("the accounts service failed a check");
        // With an error code given, a folder that cannot be removed does not throw out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(BackendFuzz, MutatedRequestsGetWellFormedAnswers) {
    auto store = backend::OpenStore((dir_ / "fuzz.sqlite").string());
    backend::ServiceLog log([](const std::string&) {});
    backend::AccountsConfig config;
    config.test_admin = true;
    backend::AccountsApi api(*store, config, nullptr, log);
    api.SetPublicBase("http://127.0.0.1:1");

    // One real account is made first, because its ticket is needed for both the replayed and the
    // mutated requests.
    auto registered = api.Handle(ToRequest(
        "POST /v1/register\n{\"display_name\":\"Probe\",\"email\":\"probe@example.com\",\"password\":\"password1\"}", ""));
    ASSERT_EQ(registered.status, 200) << registered.body;
    const std::string ticket = nlohmann::json::parse(registered.body)["ticket"];

    for (const std::string& input : ReadFolder(Folder() + "/crashes/backend")) {
        g_current = input;
        ASSERT_TRUE(WellFormed(api.Handle(ToRequest(input, ticket))));
    }
    const auto corpus = ReadFolder(Folder() + "/corpus/backend");
    // A wrong folder must fail here and not leave the mutator without real requests to start from.
    ASSERT_FALSE(corpus.empty());
    Mutator mutator(kSeed, corpus, kDictionary);
    mutator.SetMaxSize(2048);
    // The assertion inside ends the test at the first bad answer, so g_current still holds the
    // input that caused it when TearDown saves it.
    for (int i = 0; i < kDispatchInputs; ++i) {
        g_current = mutator.Next();
        // Half the inputs come with the probe's ticket, so the routes behind it are reached too.
        ASSERT_TRUE(WellFormed(api.Handle(ToRequest(g_current, i % 2 ? ticket : std::string()))));
    }
    // The store is whole afterwards: it opens again and serves a fresh account.
    store.reset();
    // The first api was built on the store that has just been released, so it must not be used
    // from here on; a second one is built on the reopened store.
    store = backend::OpenStore((dir_ / "fuzz.sqlite").string());
    backend::AccountsApi again(*store, config, nullptr, log);
    EXPECT_EQ(again.Handle(ToRequest("POST /v1/register\n{\"display_name\":\"After\",\"email\":\"after@example.com\","
                                     "\"password\":\"password1\"}",
                                     ""))
                  .status,
              200);
}

// One raw request to the port; whatever the server answers within `wait_ms` is read and returned.
// The socket stays open for writing meanwhile: the server drops a half-closed connection unanswered.
std::string SendRaw(int port, const std::string& bytes, int wait_ms = 50) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Splits milliseconds into seconds and microseconds: 3000 becomes 3 and 0, and 50 becomes 0
    // and 50000.
    timeval tv{wait_ms / 1000, (wait_ms % 1000) * 1000};
    // The limit applies to each recv, not to the whole exchange. When it runs out recv returns -1,
    // the loop ends and whatever has arrived so far is returned.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string answer;
    // A refused connection leaves the answer empty, just as a silent server does, so callers look
    // for the expected text. MSG_NOSIGNAL keeps a peer that has already closed from ending the
    // test with SIGPIPE.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

// Wraps a corpus entry in full HTTP, with a Content-Length that is correct until the mutator
// changes it. Connection: close asks the server to end the connection after its answer, so the
// reader need not wait for its timeout.
std::string AsHttp(const std::string& corpus_entry) {
    const std::size_t line_end = corpus_entry.find('\n');
    const std::string line = corpus_entry.substr(0, line_end);
    const std::string body = line_end == std::string::npos ? std::string() : corpus_entry.substr(line_end + 1);
    return line + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Title-Id: 7E2A1\r\nContent-Type: application/json\r\n"
                  "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Raw inputs come in shards of their own seeds, so ctest runs them side by side.
class BackendRawFuzz : public BackendFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(BackendRawFuzz, MutatedRawHttpLeavesTheServerServing) {
    backend::ServiceOptions o;
    o.db = (dir_ / "raw.sqlite").string();
    o.threads = 4;
    o.log_sink = [](const std::string&) {};
    std::string error;
    auto service = backend::Service::Start(o, &error);
    ASSERT_TRUE(service) << error;
    std::vector<std::string> corpus;
    for (const auto& entry : ReadFolder(Folder() + "/corpus/backend")) corpus.push_back(AsHttp(entry));
    // The shard's parameter picks the seed: shards 0 to 3 add 1 to 4 to kSeed.
    Mutator mutator(kSeed + 1 + static_cast<std::uint64_t>(GetParam()), corpus, kDictionary);
    mutator.SetMaxSize(4096);
    const std::string health = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string first = SendRaw(service->port(), health, 3000);
    // Checked before any mutated input, so that a server that never came up is not blamed on one.
    ASSERT_NE(first.find("200 OK"), std::string::npos) << first;
    for (int i = 0; i < kRawInputs / kRawShards; ++i) {
        g_current = mutator.Next();
        // The answer is not examined, as a broken request may get none; what counts is that the
        // health requests still succeed.
        SendRaw(service->port(), g_current);
        // True at 99 and 199 in a shard of 200. A failure at 199 therefore points to something
        // sent from 100 onwards, not necessarily to the last input.
        if (i % 100 == 99) {
            ASSERT_NE(SendRaw(service->port(), health, 3000).find("200 OK"), std::string::npos) << "after input " << i;
        }
    }
    const std::string answer = SendRaw(service->port(), health, 3000);
    EXPECT_NE(answer.find("200 OK"), std::string::npos) << answer;
}

// Range leaves out its end, giving shards 0 to 3. The same constant divides the inputs and lists
// the shards, so the two stay in step when it changes.
INSTANTIATE_TEST_SUITE_P(Seeds, BackendRawFuzz, ::testing::Range(0, kRawShards));

}  // namespace
