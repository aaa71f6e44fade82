/*
 * Copies strerror's text at once into a string, since a later call may overwrite its buffer.
 */
#include "platform/io/in_out_error.h"

#include <cstring>

namespace platform {

std::string SystemDescription(int system)
{
    return std::strerror(system);
}

} // namespace platform
