#pragma once
// The graphics device as the driver describes it, turned into the figures SystemInfo reports.
// The window layer gathers the facts once it has a context; the rules live here so they can be
// checked without one.
#include <optional>
#include <string>

namespace engine {

struct GraphicsDriverFacts {
    std::string renderer;
    std::string vendor;
    std::string version;
    // Dedicated video memory in KiB, from the drivers that tell (NVX or ATI memory queries).
    std::optional<int> dedicatedKiB;
};

// Software renderers (llvmpipe, softpipe, swrast) draw from system memory.
bool IsSoftwareRenderer(const GraphicsDriverFacts& facts);

// Megabytes: what the driver says; for a software renderer the system memory; otherwise the
// figure a desktop graphics device has at least.
int GraphicsMemoryMB(const GraphicsDriverFacts& facts, int systemMemoryMB);
inline constexpr int kFallbackGraphicsMemoryMB = 1024;

// Puts the driver's figures into SystemInfo (memory, name, vendor, version).
void ReportGraphicsDevice(const GraphicsDriverFacts& facts);

}  // namespace engine
