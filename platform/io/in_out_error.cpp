#include "platform/io/in_out_error.h"

#include <utility>

namespace platform {

InOutError::InOutError(int code, std::string path)
    : std::runtime_error(InOutErrorText(code)), code_(code), path_(std::move(path))
{
}

std::string WithFullStop(std::string text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

namespace {

const char *OwnText(int code)
{
    switch (code) {
    case io_code::FileNotFound:
        return "File not found";
    case io_code::PathNotFound:
        return "Invalid file name";
    case io_code::TooManyOpenFiles:
        return "Too many open files";
    case io_code::AccessDenied:
        return "Access denied";
    case io_code::InvalidFormat:
        return "Invalid file format";
    case io_code::ReadBeyondEndOfFile:
        return "Read beyond end of file";
    case io_code::DiskFull:
        return "Disk full";
    case io_code::NotYetOnDisk:
        return "The new file is in place, but it may not be on disk yet";
    default:
        return nullptr;
    }
}

} // namespace

bool HasOwnText(int code)
{
    return OwnText(code) != nullptr;
}

std::string InOutErrorText(int code)
{
    const char *text = OwnText(code);
    return WithFullStop(text ? std::string(text) : "I/O error " + std::to_string(code));
}

} // namespace platform
