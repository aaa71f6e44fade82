#pragma once

#include <functional>
#include <string_view>

// A seam for tests that fail the byte files' system calls one by one.
namespace platform::fault_injection {

// Asked before each system call that the byte files make, with a name for
// it (on POSIX "lstat", "open", "fsync folder", "rename" and so on; on
// Windows the function's own name, "CreateFileW", "ReplaceFileW"); a nonzero
// answer fails that call with it as errno, or as the last error on Windows,
// without making it.
using Hook = std::function<int(std::string_view call)>;

// The same, also told the path that the call is given, in the form that
// reaches the system, as UTF-8; empty for a call on an open file. Only the
// Windows byte files name paths.
using PathHook = std::function<int(std::string_view call, std::string_view path)>;

// Sets the hook of the process, in place of either kind; an empty one lets
// every call through.
void SetHook(Hook hook);
void SetPathHook(PathHook hook);

// What the byte files ask; 0 when no hook is set.
int Failure(std::string_view call, std::string_view path = {});

} // namespace platform::fault_injection
