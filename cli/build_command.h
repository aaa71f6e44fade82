#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tolvane {

// The tolvane-build command: args are the arguments after the program name.
// Writes what it prints to out and err, and returns the exit code: 0 on
// success, 1 after a failed file operation, 2 after a usage error.
int RunBuildCommand(std::span<const std::string> args, std::ostream &out, std::ostream &err);

} // namespace tolvane
