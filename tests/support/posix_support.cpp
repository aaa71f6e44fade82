/*
 * Runs a function in a forked child without root's rights and brings its int back through a pipe,
 * since an exit status would keep only eight bits.
 */
#include "tests/support/posix_support.h"

#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::test {

int AsNobody(const std::function<int()> &what)
{
    constexpr uid_t Nobody = 65534;
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        int result = -1;
        // The user goes last: once it is dropped, the process may no longer change its groups.
        bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
        if (dropped)
            result = what();
        const int message[2] = {dropped ? 1 : 0, result};
        (void)!::write(pipe[1], message, sizeof message);
        ::_exit(0);
    }
    ::close(pipe[1]);
    int message[2] = {0, 0};
    const bool got = ::read(pipe[0], message, sizeof message) == sizeof message;
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    // Too short a message means that the child ended before it could report.
    if (!got || message[0] != 1)
        throw std::runtime_error("cannot run as the user nobody");
    return message[1];
}

} // namespace tolvane::test
