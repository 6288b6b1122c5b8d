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
};

}  // namespace Velomark::Helpers
