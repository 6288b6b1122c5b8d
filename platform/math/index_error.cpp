/*
 * Turns a failed index check into a std::out_of_range whose message names the type and index.
 */
#include "platform/math/index_error.h"

#include <stdexcept>
#include <string>

namespace engine::detail {

void ThrowIndexOutOfRange(const char* type, int index) {
    throw std::out_of_range(std::string("Invalid ") + type + " index " + std::to_string(index));
}

}  // namespace engine::detail
