#include "platform/io/standard_streams.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// What the standard streams can meet: a redirected output on a full disk, a
// device that fails, a stream that was closed.
int CodeForErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return io_code::DiskFull;
    case EIO:
        return io_code::DeviceError;
    default:
        return HasOwnText(error) ? io_code::DeviceError : error;
    }
}

} // namespace

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, into.data(), into.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw InOutError(CodeForErrno(errno), name_);
    }
}

StandardOutput::StandardOutput(std::string name) : name_(std::move(name)) {}

void StandardOutput::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw InOutError(CodeForErrno(errno), name_);
        if (count == 0)
            throw InOutError(io_code::DiskFull, name_);
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

} // namespace platform
