#pragma once

// Runs a program as a child process, with pipes on its standard streams,
// for tests of what goes through them.

#include <string>
#include <vector>

namespace tolvane::test {

struct ChildOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs program with args, input written to its standard input through a
// pipe, and what it writes to standard output and error read through pipes;
// with terminal, its standard output is a pseudo-terminal instead, which
// turns each LF it writes into CR LF. Throws std::runtime_error when the
// child cannot be started or does not exit normally.
ChildOutcome RunChild(const std::string &program, const std::vector<std::string> &args, const std::string &input = {},
                      bool terminal = false);

} // namespace tolvane::test
