#pragma once
// The request and answer of one call, apart from the HTTP library, so the routes can be driven
// directly by tests and the fuzz loop.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Velomark::backend {

struct HttpRequest {
    std::string method;                          // "GET", "POST", ...
    std::string path;                            // without the query
    std::map<std::string, std::string> query;    // first value of each query (or form) key
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // The header's value, or empty when absent.
    std::string Header(const std::string& lower_name) const;
    std::string Query(const std::string& key) const;
};

struct HttpResponse {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
};

// A JSON answer with status 200.
HttpResponse JsonOk(const nlohmann::json& body);
// The one error shape of both services: {"error": code, "message": text}.
HttpResponse JsonError(int status, const std::string& code, const std::string& message);
HttpResponse HtmlPage(int status, const std::string& title, const std::string& body_html);

// Thrown by a route when the request cannot be served; the dispatcher turns it into JsonError.
struct ApiError {
    int status;
    std::string code;
    std::string message;
};

// Parses a request body that must be a JSON object; throws ApiError MalformedBody otherwise
// (non-UTF-8 text, another JSON type, a syntax error).
nlohmann::json ParseObject(const std::string& body);

// Typed members of a parsed body. Missing members give the fallback; a member of another type
// throws ApiError MalformedBody.
std::string StringMember(const nlohmann::json& o, const char* name, const std::string& fallback = {});
bool BoolMember(const nlohmann::json& o, const char* name, bool fallback);
long long IntMember(const nlohmann::json& o, const char* name, long long fallback);
// A string member that must be present.
std::string RequiredString(const nlohmann::json& o, const char* name);

// Escapes text for an HTML page.
std::string HtmlEscape(const std::string& text);

}  // namespace Velomark::backend
