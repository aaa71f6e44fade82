/*
 * Folds the two Windows disk-full errors into io_code::DiskFull and passes every other error
 * number through as an int.
 */
#include "platform/io/system_code.h"

#include "platform/io/in_out_error.h"

#include <windows.h>

namespace platform {

int CodeForSystemError(unsigned long error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return io_code::DiskFull;
    default:
        return static_cast<int>(error);
    }
}

} // namespace platform
