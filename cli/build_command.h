#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tolvane {

// The tolvane-build command: args are the arguments after the program name.
// Writes what it prints to out and err, and returns the exit code: 0 on
// success, 1 after a failed file operation, 2 after a usage error. A game
// file or patch for standard output ("-o -", "-p -") goes to the process's
// standard output itself, which out stands for, and is refused when
// outputIsTerminal; a level shown then is in colour. A write to out that
// fails ends the run as a failed file operation: out's buffer throws the
// InOutError, as platform::StandardOutputBuffer does, and badbit is added to
// out's exceptions so that the stream passes it on (and throws
// std::ios_base::failure for a buffer that fails without one).
int RunBuildCommand(std::span<const std::string> args, std::ostream &out, std::ostream &err,
                    bool outputIsTerminal = false);

} // namespace tolvane
