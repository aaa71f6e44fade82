/*
 * Builds the exception: the base class is initialised first, so its text copies path before path_
 * takes it by move.
 */
#include "platform/io/in_out_error.h"

#include <utility>

namespace platform {

InOutError::InOutError(ErrorCode code, std::string path, Finding finding)
    : std::runtime_error("file operation failed: " + path), code_(code), path_(std::move(path)),
      finding_(std::move(finding))
{
}

} // namespace platform
