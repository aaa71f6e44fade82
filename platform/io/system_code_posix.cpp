#include "platform/io/system_code.h"

#include "platform/io/in_out_error.h"

#include <cerrno>

namespace platform {

int CodeForSystemError(int error)
{
    switch (error) {
    case ENOENT:
        return io_code::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return io_code::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return io_code::AccessDenied;
    case EMFILE:
    case ENFILE:
        return io_code::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return io_code::DiskFull;
    case EIO:
        return io_code::DeviceError;
    default:
        // Passed on as a number; one that happens to equal a code with a
        // text of its own would name a cause it does not have.
        return HasOwnText(error) ? io_code::DeviceError : error;
    }
}

} // namespace platform
