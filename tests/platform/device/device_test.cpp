// The graphics device's memory as the driver reports it (or as it is estimated when the driver
// says nothing), and the quality level the game runs at.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/graphics_device.h"
#include "platform/device/quality_settings.h"
#include "platform/input/system_info.h"

using namespace engine;

namespace {

struct MemoryCase {
    const char* renderer;
    std::optional<int> dedicatedKiB;
    int systemMB;
    int expectedMB;
};

TEST(GraphicsDeviceTest, MemoryComesFromTheDriverElseTheSystemForSoftwareElseADesktopFigure) {
    const MemoryCase cases[] = {
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 6 * 1024 * 1024, 16000, 6144},
        {"AMD Radeon RX 580", 512 * 1024, 16000, 512},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt, 7982, 7982},
        {"softpipe", std::nullopt, 2048, 2048},
        {"Mesa Intel(R) UHD Graphics 620", std::nullopt, 8000, kFallbackGraphicsMemoryMB},
        // A driver figure of 0 says nothing.
        {"Mesa Intel(R) UHD Graphics 620", 0, 8000, kFallbackGraphicsMemoryMB},
        // A software renderer on a host whose memory is unknown.
        {"llvmpipe", std::nullopt, 0, kFallbackGraphicsMemoryMB},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.renderer);
        GraphicsDriverFacts facts;
        facts.renderer = c.renderer;
        facts.dedicatedKiB = c.dedicatedKiB;
        EXPECT_EQ(GraphicsMemoryMB(facts, c.systemMB), c.expectedMB);
    }
}

TEST(GraphicsDeviceTest, TheReportReachesSystemInfoAndKeepsTheProcessorFigures) {
    DeviceInfo host;
    host.processorFrequency = 2400;
    host.systemMemorySize = 4096;
    SystemInfo::Set(host);
    GraphicsDriverFacts facts;
    facts.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    facts.vendor = "Mesa";
    facts.version = "4.5 (Core Profile) Mesa 22.3.6";
    ReportGraphicsDevice(facts);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 4096);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), facts.renderer);
    EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Mesa");
    EXPECT_EQ(SystemInfo::processorFrequency(), 2400);
    SystemInfo::ResetForTests();
    // The host's own figures are never below zero and the graphics figure has its fallback.
    EXPECT_GE(SystemInfo::processorFrequency(), 0);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), kFallbackGraphicsMemoryMB);
}

TEST(QualitySettingsTest, LevelsAreLowAndHighAndOthersAreRefused) {
    QualitySettings::ResetForTests();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    QualitySettings::SetQualityLevel(0, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(QualitySettings::lastChangeWasExpensive());
    LogCapture log;
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    QualitySettings::ResetForTests();
}

}  // namespace
