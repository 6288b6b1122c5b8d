/*
 * Holds the helpers that routes use to read requests and build answers. ParseObject turns the body
 * into a JSON object, the member readers take typed values out of it, and both throw ApiError with
 * status 400 on bad input, so a route needs no error handling of its own. JsonOk, JsonError and
 * HtmlPage build the answers.
 */
#include "app/buggy-backend/http_types.h"

namespace Velomark::backend {

// The name must be given in lower case, as the map's keys are; "X-Title-Id" would find nothing. A
// missing header and an empty one look the same to the caller.
std::string HttpRequest::Header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    return it == headers.end() ? std::string() : it->second;
}

std::string HttpRequest::Query(const std::string& key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

HttpResponse JsonOk(const nlohmann::json& body) {
    HttpResponse r;
    // With `replace`, bytes that are not UTF-8 come out as the replacement character; the default
    // would make dump throw. The -1 keeps the output on one line.
    r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

HttpResponse JsonError(int status, const std::string& code, const std::string& message) {
    HttpResponse r;
    r.status = status;
    r.body = nlohmann::json{{"error", code}, {"message", message}}.dump(-1, ' ', false,
                                                                        nlohmann::json::error_handler_t::replace);
    return r;
}

// The title is escaped here, but body_html goes in as it is, so callers must pass each value
// inside it through HtmlEscape themselves.
HttpResponse HtmlPage(int status, const std::string& title, const std::string& body_html) {
    HttpResponse r;
    r.status = status;
    r.content_type = "text/html; charset=utf-8";
    r.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
             "</title></head>\n<body><h1>" + HtmlEscape(title) + "</h1>\n" + body_html + "\n</body></html>\n";
    return r;
}

namespace {
// No stored text may hold a NUL character (PostgreSQL cannot), so none is taken in.
bool HoldsNul(const nlohmann::json& j) {
    if (j.is_string()) return j.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (j.is_object()) {
        // Member names are checked as well as values, at every depth.
        for (const auto& [key, value] : j.items())
            if (key.find('\0') != std::string::npos || HoldsNul(value)) return true;
    } else if (j.is_array()) {
        for (const auto& value : j)
            if (HoldsNul(value)) return true;
    }
    return false;
}
}  // namespace

nlohmann::json ParseObject(const std::string& body) {
    // The last argument turns parse exceptions off: a syntax error gives a discarded value, which
    // the next line tests.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ApiError{400, "MalformedBody", "the body is not a JSON object"};
    if (HoldsNul(j)) throw ApiError{400, "MalformedBody", "texts may not hold a NUL character"};
    return j;
}

namespace {
// Being noreturn, this can end a function that returns a value, as in IntMember.
[[noreturn]] void WrongType(const char* name) {
    throw ApiError{400, "MalformedBody", std::string("member \"") + name + "\" has the wrong type"};
}
}  // namespace

// An explicit null counts as missing and gives the fallback, while a number or an array throws.
std::string StringMember(const nlohmann::json& o, const char* name, const std::string& fallback) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_string()) WrongType(name);
    return it->get<std::string>();
}

// Nothing is converted: 1 or "true" is a wrong type, not true.
bool BoolMember(const nlohmann::json& o, const char* name, bool fallback) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) WrongType(name);
    return it->get<bool>();
}

// A number written with a fraction, even 2.0, is a wrong type here.
long long IntMember(const nlohmann::json& o, const char* name, long long fallback) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return fallback;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(INT64_MAX)) WrongType(name);
        return static_cast<long long>(u);
    }
    WrongType(name);
}

// Unlike in StringMember, null is refused here. An empty string passes, so callers must check the
// content themselves.
std::string RequiredString(const nlohmann::json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_string())
        throw ApiError{400, "MalformedBody", std::string("member \"") + name + "\" must be a string"};
    return it->get<std::string>();
}

// Each input character is looked at once, so the "&" of an entity is not escaped again: "<a&b>"
// becomes "&lt;a&amp;b&gt;". Quotes are covered too, so the result also fits inside a quoted
// attribute.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace Velomark::backend
