#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

// Runs `apply` in a child process, handing it the write end of a pipe, and
// kills the child (SIGKILL, as a crash would) the moment it writes a byte
// there. True when the child was killed at that moment; false when the pipe
// or the child could not be made, or the child ended before it signalled.
inline bool KillApplyWhenItSignals(const std::function<void(int pipe)>& apply) {
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(fds[0]);
        apply(fds[1]);
        ::_exit(0);  // not reached in time, as a rule; nothing to clean up
    }
    ::close(fds[1]);
    char byte = 0;
    const bool signalled = ::read(fds[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    return signalled && WIFSIGNALED(status);
}
