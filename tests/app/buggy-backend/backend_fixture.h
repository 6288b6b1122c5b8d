#pragma once
// A real accounts service (with its social stand-in) on loopback for tests, over either storage:
// "sqlite" (a file in a fresh folder) or "postgres" (a fresh database in the cluster that
// scripts/test starts; those cases skip when BUGGY_TEST_POSTGRES is not set).
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/buggy-backend/service.h"

namespace backendtest {

using nlohmann::json;
namespace backend = Velomark::backend;

inline const char* PostgresUrl() {
    const char* url = std::getenv("BUGGY_TEST_POSTGRES");
    return (url && *url) ? url : nullptr;
}

inline std::string UniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    return prefix + std::to_string(rd() % 1000000) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// A database of its own in the test cluster, dropped when the holder goes.
class PostgresDatabase {
public:
    PostgresDatabase() : name_(UniqueName("t")) {
        Admin("CREATE DATABASE " + name_);
        const std::string base = PostgresUrl();
        const std::size_t path = base.find('/', std::string("postgresql://").size());
        const std::size_t query = base.find('?');
        url_ = base.substr(0, path + 1) + name_ + (query == std::string::npos ? "" : base.substr(query));
    }
    ~PostgresDatabase() { Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;
    const std::string& url() const { return url_; }

private:
    static void Admin(const std::string& sql) {
        PGconn* c = PQconnectdb(PostgresUrl());
        if (PQstatus(c) == CONNECTION_OK) PQclear(PQexec(c, sql.c_str()));
        PQfinish(c);
    }
    std::string name_;
    std::string url_;
};

// Where one test keeps its store: a temporary folder's SQLite file, or a fresh PostgreSQL database.
class StoragePlace {
public:
    explicit StoragePlace(const std::string& kind) {
        if (kind == "postgres") {
            pg_ = std::make_unique<PostgresDatabase>();
            db_ = pg_->url();
        } else {
            dir_ = std::filesystem::temp_directory_path() / UniqueName("buggy-backend-");
            std::filesystem::create_directories(dir_);
            db_ = (dir_ / "backend.sqlite").string();
        }
    }
    ~StoragePlace() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    const std::string& db() const { return db_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::unique_ptr<PostgresDatabase> pg_;
    std::filesystem::path dir_;
    std::string db_;
};

inline void SkipWithoutStorage(const std::string& kind) {
    if (kind == "postgres" && !PostgresUrl()) GTEST_SKIP() << "BUGGY_TEST_POSTGRES is not set (scripts/test sets it)";
}

struct Answer {
    int status = 0;  // 0: no answer at all
    json body;
    std::string text;
};

// A client of the accounts service or of the stand-in.
class Caller {
public:
    explicit Caller(int port, std::string title_id = "7E2A1") : client_("127.0.0.1", port), title_(std::move(title_id)) {
        client_.set_read_timeout(20, 0);
    }
    Answer Post(const std::string& path, const json& body, const std::string& ticket = "") {
        return PostRaw(path, body.dump(), ticket);
    }
    Answer PostRaw(const std::string& path, const std::string& body, const std::string& ticket = "",
                   const std::string& type = "application/json") {
        httplib::Headers h{{"X-Title-Id", title_}};
        if (!ticket.empty()) h.emplace("X-Session-Ticket", ticket);
        return Read(client_.Post(path.c_str(), h, body, type.c_str()));
    }
    Answer Get(const std::string& path, const httplib::Headers& extra = {}) {
        httplib::Headers h{{"X-Title-Id", title_}};
        h.insert(extra.begin(), extra.end());
        return Read(client_.Get(path.c_str(), h));
    }
    void SetTitle(const std::string& t) { title_ = t; }

private:
    static Answer Read(const httplib::Result& r) {
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.text = r->body;
        a.body = json::parse(r->body, nullptr, false);
        return a;
    }
    httplib::Client client_;
    std::string title_;
};

// A service started for one test; `clock` is a settable time for expiries and throttling.
class Backend {
    StoragePlace place_;  // first, so the service is gone before its storage is removed

public:
    explicit Backend(const std::string& kind, bool admin = true) : place_(kind) { Start(admin); }
    void Start(bool admin = true) {
        backend::ServiceOptions o;
        o.db = place_.db();
        o.social_port = 0;
        o.accounts.test_admin = admin;
        o.threads = 8;
        o.clock = [this] { return now.load(); };
        o.log_sink = [this](const std::string& line) {
            std::lock_guard lock(log_mutex);
            log += line + "\n";
        };
        std::string error;
        service = backend::Service::Start(o, &error);
        ASSERT_TRUE(service) << error;
    }
    void Restart() {
        service.reset();
        Start();
    }
    Caller accounts() const { return Caller(service->port()); }
    Caller social() const { return Caller(service->social_port()); }
    const StoragePlace& place() const { return place_; }

    std::atomic<std::int64_t> now{1'800'000'000};
    std::mutex log_mutex;
    std::string log;
    std::unique_ptr<backend::Service> service;
};

// The path and query of a mailed link ("http://127.0.0.1:P/verify?token=..." -> "/verify?token=...").
inline std::string PathOf(const std::string& link) {
    const std::size_t start = link.find('/', std::string("http://").size());
    return start == std::string::npos ? link : link.substr(start);
}

}  // namespace backendtest
