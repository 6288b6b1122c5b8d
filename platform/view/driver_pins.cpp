#include "platform/view/driver_pins.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

// The leak check runs at exit, after SDL has shut EGL down and unloaded what it loaded for the
// window (Mesa's driver, EGL, the system libraries they pull in); their long-lived allocations
// then point into nothing and read as leaks from an unknown module, which no suppression can
// name. Keeping every library that is loaded now mapped until the process ends leaves those
// allocations reachable, and anything of ours still shows.
namespace engine {

void PinGraphicsDrivers() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find(".so") != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &names);
    // Each handle is kept on purpose: it is what keeps the library mapped.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine

// What stays reported as a leak inside the drivers even so (read by sanitizer builds only).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n";
}

// The sanitizer runtime of this toolchain follows each thread's dynamic TLS blocks (those of
// libraries loaded by dlopen) by a guess made for glibc before 2.25: a block that starts 16 bytes
// into a page is taken to carry a header, and the two words before it are read as the block's
// address and size. On today's glibc no such header exists, so when malloc happens to place a
// block there the leak check at exit scans a made-up range and its tracer dies with SIGSEGV. The
// software renderer's LLVM keeps one such block on the main thread, placed wherever the heap has
// room, so a window run now and then ended that way. Without the tracking, dynamic TLS is not
// scanned for pointers; only the drivers keep anything there, and their leaks are suppressed
// above. Leak checking itself stays on; ASAN_OPTIONS=intercept_tls_get_addr=1 brings the tracking back.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
