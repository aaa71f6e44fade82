#include "platform/io/standard_streams.h"

#include "platform/io/system_code.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, into.data(), into.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw InOutError(CodeForSystemError(errno), name_);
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
            throw InOutError(CodeForSystemError(errno), name_);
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
