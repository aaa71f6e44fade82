#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tolvane {

// What standard output is to the command.
struct StandardOutputKind {
    // A terminal (a console on Windows), to which no game file or patch is
    // written.
    bool terminal = false;
    // Whether a level shown there is in colour.
    bool colour = false;
};

// Standard output as the environment has it: whether it is a terminal, and
// the values of NO_COLOR and TERM, null when unset. Only a terminal shows
// colours, and not when NO_COLOR is set to anything but "" or TERM is
// "dumb".
StandardOutputKind KindOfStandardOutput(bool terminal, const char *noColor, const char *term);

// The tolvane-build command: args are the arguments after the program name.
// Writes what it prints to out and err, and returns the exit code: 0 on
// success, 1 after a failed file operation, 2 after a usage error. A game
// file or patch for standard output ("-o -", "-p -") goes to the process's
// standard output itself, which out stands for, and is refused when that is
// a terminal; a level shown there is in colour as output says. A write to
// out that fails ends the run as a failed file operation: out's buffer
// throws the InOutError, as platform::StandardOutputBuffer does, and badbit
// is added to out's exceptions so that the stream passes it on (and throws
// std::ios_base::failure for a buffer that fails without one).
int RunBuildCommand(std::span<const std::string> args, std::ostream &out, std::ostream &err,
                    StandardOutputKind output = {});

} // namespace tolvane
