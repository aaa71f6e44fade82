#pragma once

#include <functional>
#include <string_view>

// A seam for tests that fail the byte files' system calls one by one.
namespace platform::fault_injection {

// Asked before each system call that the POSIX byte files make, with a name
// for it ("lstat", "open", "fsync folder", "rename" and so on); a nonzero
// answer fails that call with it as errno, without making it.
using Hook = std::function<int(std::string_view call)>;

// Sets the hook of the process; an empty one lets every call through.
void SetHook(Hook hook);

// What the byte files ask; 0 when no hook is set.
int Failure(std::string_view call);

} // namespace platform::fault_injection
