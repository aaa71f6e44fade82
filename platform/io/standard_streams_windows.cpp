#include "platform/io/standard_streams.h"

#include "platform/io/system_calls.h"

#include <windows.h>

#include <utility>

// The system's own handles, read and written with ReadFile and WriteFile:
// the C runtime's text mode, which would turn LF into CR LF and stop at a
// Ctrl-Z, never sees the bytes.

namespace platform {

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    return ReadSome(::GetStdHandle(STD_INPUT_HANDLE), into, name_);
}

StandardOutput::StandardOutput(std::string name) : name_(std::move(name)) {}

void StandardOutput::Write(std::span<const std::uint8_t> bytes)
{
    WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), bytes, name_);
}

bool StandardOutputIsTerminal()
{
    // NUL is a character device too, but has no console mode.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void EnableColourEscapes()
{
    // A console older than Windows 10 refuses, and shows the escapes as text.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(output, &mode))
        ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

} // namespace platform
