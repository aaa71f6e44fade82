/*
 * Starts a program with its three standard streams in the test's hands and collects what it
 * writes. RunChild makes the pipes and the pseudo-terminal, forks, and then feeds the input and
 * drains both outputs in one poll loop until both have ended; only then does it wait for the exit
 * code. Descriptors are owned by Pipe and Terminal, and -1 marks a closed one throughout.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace tolvane::test {
namespace {

void Require(bool holds, const char *what)
{
    if (!holds)
        throw std::runtime_error(what);
}

// A pair of descriptors, closed when it goes.
struct Pipe {
    // Close-on-exec keeps the originals out of the program; the copies made by dup2 do not inherit
    // the flag.
    Pipe() { Require(::pipe2(ends.data(), O_CLOEXEC) == 0, "cannot make a pipe"); }
    ~Pipe()
    {
        for (int &end : ends)
            Close(end);
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    // Setting the descriptor to -1 makes a second call harmless, so the loop can close early and
    // the destructor still run.
    static void Close(int &fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    std::array<int, 2> ends{};
};

// The pseudo-terminal's two sides: the test reads the master.
struct Terminal {
    Terminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave side can be opened only after grantpt and unlockpt.
        Require(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0, "cannot make a terminal");
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        Require(slave >= 0, "cannot open the terminal");
    }
    ~Terminal()
    {
        Pipe::Close(master);
        Pipe::Close(slave);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    int master = -1;
    int slave = -1;
};

} // namespace

ChildOutcome RunChild(const std::string &program, const std::vector<std::string> &args, const std::string &input,
                      bool terminal)
{
    Pipe in;
    Pipe out;
    Pipe err;
    Terminal tty;
    // The pointers borrow from program and args, which outlive the call to execv.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    Require(child >= 0, "cannot fork");
    if (child == 0) {
        ::dup2(in.ends[0], STDIN_FILENO);
        ::dup2(terminal ? tty.slave : out.ends[1], STDOUT_FILENO);
        ::dup2(err.ends[1], STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The parent must give up the child's ends, or its own copies would keep the outputs from ever
    // reaching their end.
    Pipe::Close(in.ends[0]);
    Pipe::Close(out.ends[1]);
    Pipe::Close(err.ends[1]);
    Pipe::Close(tty.slave);
    // A child that stops reading must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);

    ChildOutcome outcome{};
    std::size_t written = 0;
    if (input.empty())
        Pipe::Close(in.ends[1]);
    // References, so that closing through them also marks the owning Pipe or Terminal as closed.
    int &outRead = terminal ? tty.master : out.ends[0];
    int &errRead = err.ends[0];
    while (outRead >= 0 || errRead >= 0) {
        // poll skips a negative descriptor and leaves its revents at 0, so closed streams can keep
        // their places.
        std::array<pollfd, 3> fds{{{in.ends[1], POLLOUT, 0}, {outRead, POLLIN, 0}, {errRead, POLLIN, 0}}};
        // The 30 seconds count from the last event, not from the start.
        const int ready = ::poll(fds.data(), fds.size(), 30'000);
        Require(ready != 0, "the child hangs");
        if (ready < 0) {
            Require(errno == EINTR, "cannot wait for the child");
            continue;
        }
        // An error event counts too: when the child has closed its input, the write fails and the
        // pipe is closed.
        if (fds[0].revents != 0) {
            const ssize_t count = ::write(in.ends[1], input.data() + written, input.size() - written);
            if (count > 0)
                written += static_cast<std::size_t>(count);
            if (count < 0 || written == input.size())
                Pipe::Close(in.ends[1]);
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            std::array<char, 65536> block{};
            const ssize_t count = ::read(fds[i].fd, block.data(), block.size());
            // A terminal's master reads EIO once the child has closed its side.
            if (count <= 0)
                Pipe::Close(i == 1 ? outRead : errRead);
            else
                (i == 1 ? outcome.out : outcome.err).append(block.data(), static_cast<std::size_t>(count));
        }
    }
    // A child may end its outputs and still wait for the end of its input.
    Pipe::Close(in.ends[1]);
    int status = 0;
    Require(::waitpid(child, &status, 0) == child && WIFEXITED(status), "the child did not exit");
    outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

} // namespace tolvane::test
