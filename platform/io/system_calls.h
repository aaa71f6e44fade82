#pragma once

// What the files of this folder that call the system share: the system's
// own failure codes as the causes of InOutError, and reading and writing a file or
// stream that the system has opened, with one mapping for files and
// standard streams; on Windows, the form in which a path reaches the system.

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

// The path in the form that the wide-character calls are given, or empty
// for an empty path. One pair of double quotes around it, as Explorer's
// "Copy as path" puts them, is dropped: no name can hold one. "NUL" alone
// is the device that takes everything and keeps nothing, as is any path a
// caller writes in the device namespace (\\.\); a name kept for a device
// anywhere else is refused as an invalid file name rather than written to
// a device nobody meant. Any other path is made absolute as the system would
// make it and given in the \\?\ form (\\?\UNC\ for a network share), which
// no length limit applies to and which the system takes as it stands.
// Throws InOutError: NameRefused for a name that is not UTF-8 or holds a
// NUL, PathNotFound for a name kept for a device, and the failure of
// GetFullPathNameW.
std::wstring SystemPath(const std::string &path);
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
