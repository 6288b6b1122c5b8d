/*
 * Loads a text asset, drops its comment lines and joins the rest, then parses the result as JSON
 * to collect racer names. A missing or unparsable asset falls back to the stock names, but a valid
 * document without "ainames" gives an empty list, so callers can receive no names at all.
 */
#include "race/json_utils.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/json/tree.h"

namespace Velomark::Helpers {
namespace {

// The search resumes where the text was cut, since the following characters have moved up to that
// position. The searched text must not be empty, or find would match at the same place forever.
void EraseAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

std::string JsonUtils::ReadJsonFile(const std::string& fileName) {
    const std::optional<std::string> text = engine::Resources::LoadText(fileName);
    if (!text) {
        engine::Log::Warning(fileName + ".txt not found in DATA folder or its not readable!");
        return {};
    }
    std::string joined;
    joined.reserve(text->size());
    const std::string& t = *text;
    size_t start = 0;
    while (start < t.size()) {
        // A line ends at "\n", "\r" or "\r\n", as a line reader sees it.
        size_t end = t.find_first_of("\r\n", start);
        if (end == std::string::npos) end = t.size();
        const std::string_view line(t.data() + start, end - start);
        // The slashes must be the first two characters of the line; an indented comment is kept
        // and reaches the parser.
        if (!(line.size() >= 3 && line.substr(0, 2) == "//")) joined.append(line);
        // For "a\r\nb" the break is found at 1 and the next line starts at 3; a lone "\r" or "\n"
        // advances by one.
        start = (end + 1 < t.size() && t[end] == '\r' && t[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return joined;
}

std::vector<std::string> JsonUtils::StockRacerNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) names.push_back("AI Player " + std::to_string(i));
    return names;
}

std::vector<std::string> JsonUtils::GetRacerNames() {
    std::vector<std::string> stock = StockRacerNames();
    std::string text = ReadJsonFile("ai_names");
    EraseAll(text, "\r\n");
    // An asset holding only comments and blank lines also ends up here.
    if (text.empty()) return stock;

    std::string error;
    const std::optional<engine::json::Tree> doc = engine::json::Tree::Parse(text, &error);
    if (!doc) {
        // No inner error or stack trace exists for a parse failure; their places stay empty.
        engine::Log::Warning(
            "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n" +
            error + "\r\n" + "" + "\r\n" + "");
        return stock;
    }
    std::vector<std::string> names;
    if (!doc->Has("ainames")) return names;
    const engine::json::Tree list = (*doc)["ainames"];
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::json::Tree entry = list.At(i)["ainame"];
        // Null entries are skipped, so the result can be shorter than the array.
        if (entry.IsNull()) continue;
        // Dump gives the value as JSON text, so a string arrives with its quotes, which are erased
        // next.
        std::string name = entry.Dump();
        EraseAll(name, "\"");
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace Velomark::Helpers
