/*
 * Fills the graphics fields of SystemInfo from what the driver says. ReportGraphicsDevice copies
 * the stored DeviceInfo, changes four fields and puts the whole back, so its other fields survive.
 * The memory figure can depend on the systemMemorySize in that copy, so this must be set before
 * the report.
 */
#include "platform/device/graphics_device.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/input/system_info.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

bool IsSoftwareRenderer(const GraphicsDriverFacts& facts) {
    const std::string r = Lower(facts.renderer);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos || r.find("software") != std::string::npos;
}

int GraphicsMemoryMB(const GraphicsDriverFacts& facts, int systemMemoryMB) {
    // Whole megabytes, rounded down: 2097152 KiB gives 2048. A reported zero or negative figure
    // falls through to the rules below, like no figure.
    if (facts.dedicatedKiB && *facts.dedicatedKiB > 0) return *facts.dedicatedKiB / 1024;
    if (IsSoftwareRenderer(facts) && systemMemoryMB > 0) return systemMemoryMB;
    return kFallbackGraphicsMemoryMB;
}

void ReportGraphicsDevice(const GraphicsDriverFacts& facts) {
    DeviceInfo info = SystemInfo::Get();
    info.graphicsMemorySize = GraphicsMemoryMB(facts, info.systemMemorySize);
    info.graphicsDeviceName = facts.renderer;
    info.graphicsDeviceVendor = facts.vendor;
    info.graphicsDeviceVersion = facts.version;
    SystemInfo::Set(info);
    Log::Info("Graphics device: " + facts.renderer + ", " + std::to_string(info.graphicsMemorySize) + " MB" +
              (facts.dedicatedKiB ? "" : " (the driver does not say; estimated)"));
}

}  // namespace engine
