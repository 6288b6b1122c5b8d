#pragma once
// buggy-backend's command line.
#include <string>
#include <vector>

#include "app/buggy-backend/service.h"

namespace Velomark::backend {

struct ParsedOptions {
    ServiceOptions service;
    int exit_code = -1;   // >= 0: stop with this status (help shown or bad options)
    std::string message;  // what to print then
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace Velomark::backend
