/*
 * Turns a text asset with comment lines into JSON text and takes the AI racers' names from it.
 * ReadJsonFile strips the comments and joins the lines, GetRacerNames parses the result, and
 * RacerNamesForRace filters out blank names and makes sure the list is not empty. A missing or
 * broken asset leads to a warning and the stock names, not to an error for the caller.
 */
#include "race/json_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/log_once.h"
#include "platform/core/resources.h"
#include "platform/json/tree.h"

namespace Velomark::Helpers {
namespace {

// The search resumes where the last match was cut out, so a match formed with characters before
// the cut is not found. The text to erase must not be empty, as an empty match would be found
// again forever.
void EraseAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// An empty name counts as blank too, because all_of is true for an empty range. The unsigned char
// matters: isspace is undefined for negative values, which bytes of non-ASCII names can give.
bool Blank(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The file the resource store reads for an asset, for log lines; the store tries these in turn.
std::string AssetFile(const std::string& asset) {
    for (const char* ext : {".json", ".txt", ""}) {
        const std::filesystem::path file = engine::Resources::Root() / (asset + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return (engine::Resources::Root() / (asset + ".json")).string();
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
        // The slashes have to open the line. An indented comment stays in the joined text.
        if (!(line.size() >= 3 && line.substr(0, 2) == "//")) joined.append(line);
        // Steps over "\r\n" as one line end: in "a\r\nb" the end is at 1 and the next line starts
        // at 3. The size test comes first so that a "\r" at the very end reads nothing beyond the
        // text.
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
    // Empty text means a missing asset as well as one with nothing but comments.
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
    // Valid JSON without the list gives no names here, not the stock ones; RacerNamesForRace makes
    // up for that.
    if (!doc->Has("ainames")) return names;
    const engine::json::Tree list = (*doc)["ainames"];
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::json::Tree entry = list.At(i)["ainame"];
        if (entry.IsNull()) continue;
        // Dump writes the value as JSON, so a string comes with its quotes. Erasing them also
        // removes quotes inside the name.
        std::string name = entry.Dump();
        EraseAll(name, "\"");
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> JsonUtils::RacerNamesForRace() {
    std::vector<std::string> names = GetRacerNames();
    // The count is taken before blank names go, so the difference tells how many were dropped: 5
    // listed and 3 left means 2 blank.
    const size_t listed = names.size();
    std::erase_if(names, Blank);
    if (!names.empty() && names.size() == listed) return names;
    engine::LogOnce& once = engine::LogOnce::ForRun();
    if (names.empty()) {
        once.Warning("ai_names: no names", "AI racer names: " + AssetFile("ai_names") +
                                                " gives no racer names; the racers take the stock names");
        return StockRacerNames();
    }
    once.Warning("ai_names: blank names", "AI racer names: " + AssetFile("ai_names") + " has " +
                                              std::to_string(listed - names.size()) + " blank names; they are skipped");
    return names;
}

}  // namespace Velomark::Helpers
