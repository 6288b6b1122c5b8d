#pragma once
// Reads the kit's JSON text assets from the resource store, and the AI racers' names.
#include <string>
#include <vector>

namespace Velomark::Helpers {

class JsonUtils {
public:
    // The asset's lines joined without separators; lines of 3 or more characters that begin
    // with "//" are comments and are dropped. Empty (with a warning) when the asset is missing.
    static std::string ReadJsonFile(const std::string& fileName);
    // The names of the "ai_names" asset, or the eight stock names when it is missing or broken.
    static std::vector<std::string> GetRacerNames();
    static std::vector<std::string> StockRacerNames();
    // The names a race hands to its AI racers: those of GetRacerNames that are not blank. When
    // the asset gives none (no list, an empty one, only blank names) the stock names stand in, so
    // no racer goes nameless; the first time a run meets such an asset it warns, naming the file.
    static std::vector<std::string> RacerNamesForRace();
};

}  // namespace Velomark::Helpers
