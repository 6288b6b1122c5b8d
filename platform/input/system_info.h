#pragma once
// What the game may ask about the device it runs on. Values come from the host where that is
// cheap (processor, memory); the window layer reports the graphics device once it has one, and
// tests override any of them.
#include <optional>
#include <string>

namespace engine {

struct DeviceInfo {
    int processorFrequency = 0;  // MHz
    int processorCount = 1;
    std::string processorType;
    int systemMemorySize = 0;    // MB
    int graphicsMemorySize = 0;  // MB
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    std::string deviceModel;
    std::string operatingSystem;
};

// Reads the host: /proc/cpuinfo and cpufreq for the processor, sysconf for memory, DMI for the model.
DeviceInfo ReadHostDeviceInfo();

class SystemInfo {
public:
    static int processorFrequency();
    static int processorCount();
    static std::string processorType();
    static int systemMemorySize();
    static int graphicsMemorySize();
    static std::string graphicsDeviceName();
    static std::string graphicsDeviceVendor();
    static std::string graphicsDeviceVersion();
    static std::string deviceModel();
    static std::string operatingSystem();

    // Replaces every value (tests, the window layer's graphics figures).
    static void Set(const DeviceInfo& info);
    static const DeviceInfo& Get();
    // Back to the host's values.
    static void ResetForTests();
};

}  // namespace engine
