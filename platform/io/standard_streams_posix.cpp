/*
 * Ties the standard descriptors to ReadSome and WriteAll, which do the retrying and the mapping of
 * errors, and readies closed descriptors at the start of a program.
 */
#include "platform/io/standard_streams.h"

#include "platform/io/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    return ReadSome(STDIN_FILENO, into, name_);
}

StandardOutput::StandardOutput(std::string name) : name_(std::move(name))
{
    // F_GETFL fails on a closed descriptor; one open for reading only is reported with the same
    // EBADF that a write to it would give.
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        throw InOutError(CodeForSystemError(EBADF), name_);
}

void StandardOutput::Write(std::span<const std::uint8_t> bytes)
{
    WriteAll(STDOUT_FILENO, bytes, name_);
}

void OpenClosedStandardStreams()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free descriptor, which is fd: those below it are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // Differs only when an earlier open failed: with 0 still closed, the open meant for 1
        // returns 0, which is copied to 1 and closed again.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

void EnableColourEscapes() {}

} // namespace platform
