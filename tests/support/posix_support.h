#pragma once

// Helpers for the tests that only POSIX systems run: users, permission bits
// and links.

#include <functional>

namespace tolvane::test {

// Runs what in a child process that has dropped to the user nobody, and
// returns what it returns; we must be root. Throws std::runtime_error when
// the child cannot be made or cannot drop.
int AsNobody(const std::function<int()> &what);

} // namespace tolvane::test
