/*
 * Repeats read and write until they succeed or fail for good, and sorts errno values into causes.
 * An injected failure takes the same way as a real one: Refused sets errno, and the result counts
 * as -1.
 */
#include "platform/io/system_calls.h"

#include "platform/io/fault_injection.h"
#include "platform/io/in_out_error.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

ErrorCode CodeForSystemError(int error)
{
    switch (error) {
    case ENOENT:
        return {io_code::FileNotFound, error};
    case ENOTDIR:
    case ENAMETOOLONG:
        return {io_code::PathNotFound, error};
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return {io_code::AccessDenied, error};
    case EMFILE:
    case ENFILE:
        return {io_code::TooManyOpenFiles, error};
    case ENOSPC:
    case EDQUOT:
        return {io_code::DiskFull, error};
    default:
        return {io_code::Other, error};
    }
}

bool Refused(std::string_view call)
{
    const int error = fault_injection::Failure(call);
    // Without a failure errno is left alone, so only a refused call changes it here.
    if (error != 0)
        errno = error;
    return error != 0;
}

std::size_t ReadSome(SystemHandle handle, std::span<std::uint8_t> into, const std::string &name)
{
    for (;;) {
        const ssize_t count = Refused("read") ? -1 : ::read(handle, into.data(), into.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        // EINTR means that a signal came before any byte was read, so asking again loses nothing;
        // an injected EINTR asks the hook again too.
        if (errno != EINTR)
            throw InOutError(CodeForSystemError(errno), name);
    }
}

void WriteAll(SystemHandle handle, std::span<const std::uint8_t> bytes, const std::string &name)
{
    while (!bytes.empty()) {
        const ssize_t count = Refused("write") ? -1 : ::write(handle, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw InOutError(CodeForSystemError(errno), name);
        // A write that returns 0 sets no errno, so the cause goes without a system code; going on
        // could loop for ever.
        if (count == 0)
            throw InOutError(io_code::DiskFull, name);
        // A short write is no failure: if 4 of 10 bytes were taken, the next round offers the
        // other 6.
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

} // namespace platform
