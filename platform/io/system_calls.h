#pragma once

// What the files of this folder that call the system share: the system's
// own failure codes as the causes of InOutError, and reading and writing a file or
// stream that the system has opened, with one mapping for files and
// standard streams.

#include "platform/io/in_out_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
// A code from GetLastError(), kept as the system code of the cause it names.
ErrorCode CodeForSystemError(unsigned long error);
using SystemHandle = void *;

// Whether the tests' fault seam fails the system call named call, which is
// given path (none for a call on a handle); if so, the last error holds its
// error.
bool Refused(std::string_view call, std::wstring_view path = {});
#else
// An errno value, kept as the system code of the cause it names.
ErrorCode CodeForSystemError(int error);
using SystemHandle = int;

// Whether the tests' fault seam fails the system call named call; if so,
// errno holds its error.
bool Refused(std::string_view call);
#endif

// Reads up to into.size() bytes from handle; returns 0 only at the end.
// Throws InOutError naming name.
std::size_t ReadSome(SystemHandle handle, std::span<std::uint8_t> into, const std::string &name);

// Writes all of bytes to handle. Throws InOutError naming name, DiskFull
// when the system takes fewer bytes than asked.
void WriteAll(SystemHandle handle, std::span<const std::uint8_t> bytes, const std::string &name);

} // namespace platform
