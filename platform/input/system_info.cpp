/*
 * Collects facts about a Linux host from /proc, /sys, sysconf and uname into one DeviceInfo, and
 * answers the SystemInfo getters from that record. The host is read on the first access; after
 * that only Set and ResetForTests change the record. No lock guards it, so changes must not
 * overlap with reads on other threads.
 */
#include "platform/input/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Blank text must return here, since substr would throw on npos.
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened gives the same empty string as a blank one.
    if (in) std::getline(in, line);
    return Trim(line);
}

// The first value of a "key : value" line of /proc/cpuinfo.
std::string CpuInfoField(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Keys in cpuinfo are padded with tabs before the colon, so an untrimmed comparison would
        // miss them.
        if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return {};
}

int ProcessorMHz() {
    // The rated maximum, not the momentary clock, so the answer does not depend on load.
    const std::string khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!khz.empty()) {
        const long v = std::strtol(khz.c_str(), nullptr, 10);
        // cpufreq reports kHz: 3600000 becomes 3600.
        if (v > 0) return int(v / 1000);
    }
    const std::string mhz = CpuInfoField("cpu MHz");
    if (!mhz.empty()) {
        const double v = std::strtod(mhz.c_str(), nullptr);
        // strtod also accepts "inf", which lround cannot convert.
        if (v > 0 && std::isfinite(v)) return int(std::lround(v));
    }
    return 0;
}

DeviceInfo& Current() {
    static DeviceInfo info = ReadHostDeviceInfo();
    return info;
}

}  // namespace

DeviceInfo ReadHostDeviceInfo() {
    DeviceInfo d;
    d.processorFrequency = ProcessorMHz();
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; the count never drops below 1.
    d.processorCount = cpus > 0 ? int(cpus) : 1;
    d.processorType = CpuInfoField("model name");
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Multiplying as doubles avoids overflow where long is 32 bits. 4194304 pages of 4096 bytes
    // give 16384 MB.
    if (pages > 0 && pageSize > 0) d.systemMemorySize = int((double(pages) * double(pageSize)) / (1024.0 * 1024.0));
    // Until the window layer reports its driver's figure: desktop hosts have at least this much.
    d.graphicsMemorySize = 1024;
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // A vendor without a product name still gives "PC".
    d.deviceModel = product.empty() ? "PC" : (vendor.empty() ? product : product + " (" + vendor + ")");
    utsname u{};
    if (uname(&u) == 0) d.operatingSystem = std::string(u.sysname) + " " + u.release;
    return d;
}

int SystemInfo::processorFrequency() { return Current().processorFrequency; }
int SystemInfo::processorCount() { return Current().processorCount; }
std::string SystemInfo::processorType() { return Current().processorType; }
int SystemInfo::systemMemorySize() { return Current().systemMemorySize; }
int SystemInfo::graphicsMemorySize() { return Current().graphicsMemorySize; }
std::string SystemInfo::graphicsDeviceName() { return Current().graphicsDeviceName; }
std::string SystemInfo::graphicsDeviceVendor() { return Current().graphicsDeviceVendor; }
std::string SystemInfo::graphicsDeviceVersion() { return Current().graphicsDeviceVersion; }
std::string SystemInfo::deviceModel() { return Current().deviceModel; }
std::string SystemInfo::operatingSystem() { return Current().operatingSystem; }
// To change only some fields, copy Get(), edit the copy and pass it here.
void SystemInfo::Set(const DeviceInfo& info) { Current() = info; }
// The reference is to the live record, so a later Set shows through it.
const DeviceInfo& SystemInfo::Get() { return Current(); }
void SystemInfo::ResetForTests() { Current() = ReadHostDeviceInfo(); }

}  // namespace engine
