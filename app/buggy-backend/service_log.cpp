/*
 * Sends each log line to the sink or stderr under one mutex, so lines never interleave.
 */
#include "app/buggy-backend/service_log.h"

#include <cstdio>

namespace Velomark::backend {

void ServiceLog::Write(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(line);
        return;
    }
    std::fprintf(stderr, "[backend] %s\n", line.c_str());
}

}  // namespace Velomark::backend
