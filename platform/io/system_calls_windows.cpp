/*
 * Does single reads and complete writes on system handles, and sorts GetLastError() codes into
 * causes. Refused stands before each call and sets the last error itself, so injected and real
 * failures are read from the same place.
 */
#include "platform/io/system_calls.h"

#include "platform/io/fault_injection.h"
#include "platform/io/in_out_error.h"
#include "platform/win32/unicode.h"

#include <windows.h>

#include <algorithm>

namespace platform {

ErrorCode CodeForSystemError(unsigned long error)
{
    const int system = static_cast<int>(error);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return {io_code::FileNotFound, system};
    case ERROR_PATH_NOT_FOUND:
        return {io_code::PathNotFound, system};
    case ERROR_TOO_MANY_OPEN_FILES:
        return {io_code::TooManyOpenFiles, system};
    case ERROR_ACCESS_DENIED:
        return {io_code::AccessDenied, system};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {io_code::DiskFull, system};
    // The cause is lost here but not the number, which stays in system for SystemDescription to
    // look up.
    default:
        return {io_code::Other, system};
    }
}

bool Refused(std::string_view call, std::wstring_view path)
{
    const int error = fault_injection::Failure(call, ToUtf8(path));
    if (error != 0)
        ::SetLastError(static_cast<DWORD>(error));
    return error != 0;
}

std::size_t ReadSome(SystemHandle handle, std::span<std::uint8_t> into, const std::string &name)
{
    DWORD count = 0;
    // ReadFile counts in a DWORD. Without the cap, a span of exactly 4 GiB would be cast to 0, and
    // the resulting count of 0 would look like the end of the input.
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(into.size(), MAXDWORD));
    if (!Refused("ReadFile") && ::ReadFile(handle, into.data(), asked, &count, nullptr))
        return count;
    // The writer of a pipe has closed it: the end of the input.
    if (::GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    throw InOutError(CodeForSystemError(::GetLastError()), name);
}

void WriteAll(SystemHandle handle, std::span<const std::uint8_t> bytes, const std::string &name)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        // A larger span goes out in pieces: 5 GiB is asked for as 4294967295 bytes and, if all are
        // taken, then as the remaining 1073741825.
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        if (Refused("WriteFile") || !::WriteFile(handle, bytes.data(), asked, &written, nullptr))
            throw InOutError(CodeForSystemError(::GetLastError()), name);
        // The call succeeded but took nothing, so there is no last error to report, and another
        // round might never end.
        if (written == 0)
            throw InOutError(io_code::DiskFull, name);
        // Advances by what was taken, not by what was asked, so a partial write is continued where
        // it stopped.
        bytes = bytes.subspan(written);
    }
}

} // namespace platform
