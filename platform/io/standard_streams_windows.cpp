#include "platform/io/standard_streams.h"

#include "platform/io/system_code.h"

#include <windows.h>

#include <algorithm>
#include <utility>

// The system's own handles, read and written with ReadFile and WriteFile:
// the C runtime's text mode, which would turn LF into CR LF and stop at a
// Ctrl-Z, never sees the bytes.

namespace platform {

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    DWORD count = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(into.size(), MAXDWORD));
    if (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), into.data(), asked, &count, nullptr))
        return count;
    // The writer of a pipe has closed it: the end of the input.
    if (::GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    throw InOutError(CodeForSystemError(::GetLastError()), name_);
}

StandardOutput::StandardOutput(std::string name) : name_(std::move(name)) {}

void StandardOutput::Write(std::span<const std::uint8_t> bytes)
{
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        if (!::WriteFile(output, bytes.data(), asked, &written, nullptr))
            throw InOutError(CodeForSystemError(::GetLastError()), name_);
        if (written == 0)
            throw InOutError(io_code::DiskFull, name_);
        bytes = bytes.subspan(written);
    }
}

bool StandardOutputIsTerminal()
{
    // NUL is a character device too, but has no console mode.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

} // namespace platform
