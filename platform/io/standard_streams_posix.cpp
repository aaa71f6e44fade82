#include "platform/io/standard_streams.h"

#include "platform/io/system_calls.h"

#include <unistd.h>
#include <utility>

namespace platform {

StandardInput::StandardInput(std::string name) : name_(std::move(name)) {}

std::size_t StandardInput::Read(std::span<std::uint8_t> into)
{
    return ReadSome(STDIN_FILENO, into, name_);
}

StandardOutput::StandardOutput(std::string name) : name_(std::move(name)) {}

void StandardOutput::Write(std::span<const std::uint8_t> bytes)
{
    WriteAll(STDOUT_FILENO, bytes, name_);
}

bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

void EnableColourEscapes() {}

} // namespace platform
