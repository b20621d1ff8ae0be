/*
 * Runs work in a forked child, either with chosen system calls failing or stopped at every system
 * call. The child reports only through its exit status, so whatever it changes in memory is lost
 * to the parent.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {
namespace {

/// The child never returns into the test program, whose clean-up is the parent's business.
pid_t StartChild(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process");
    // An exception leaving the work ends the child at the noexcept border instead of unwinding
    // into the parent's code. _exit skips the exit handlers and static destructors.
    if (child == 0)
        [&]() noexcept { ::_exit(work() ? EXIT_SUCCESS : EXIT_FAILURE); }();
    return child;
}

int WaitFor(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Builds a filter that loads the call number and compares it with each entry: a match runs the
// next step, which returns the error, and a mismatch skips it. Two calls make 1 + 2 * 2 + 1 = 6
// steps. A filter can't be removed again, so this belongs in a child.
bool MakeCallsFail(const std::vector<long>& calls, int error)
{
    std::vector<sock_filter> steps{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        steps.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        steps.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error));
    }
    steps.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(steps.size()), steps.data()};
    // Without this flag, an unprivileged process may not install a filter.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace

bool WithFailingCalls(const std::vector<long>& calls, int error, const std::function<bool()>& work)
{
    // The work doesn't run if the filter can't be installed. A crash also counts as false, since
    // its status isn't zero.
    return WaitFor(StartChild([&] { return MakeCallsFail(calls, error) && work(); })) == 0;
}

// Returns true once mayGoOn has refused and the child is killed there, or false if the work ran to
// its end. A child that fails or crashes raises an exception.
bool WatchEveryCall(const std::function<void()>& work, const std::function<bool()>& mayGoOn)
{
    const pid_t child = StartChild([&] {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            return false;
        // The child stops here so that the parent is watching before the work makes its first
        // call.
        std::raise(SIGSTOP);
        work();
        return true;
    });

    int status = WaitFor(child);
    // The child stops on entering and on leaving a call, so mayGoOn usually runs twice per call,
    // always while the child stands still.
    for (; WIFSTOPPED(status); status = WaitFor(child)) {
        const bool crashed = WSTOPSIG(status) != SIGSTOP && WSTOPSIG(status) != SIGTRAP;
        if (crashed || !mayGoOn()) {
            ::kill(child, SIGKILL);
            // Collects the killed child. The status keeps its earlier nonzero value, so a crash
            // reaches the exception below.
            WaitFor(child);
            if (!crashed)
                return true;
            break;
        }
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    }
    if (status != 0)
        throw std::runtime_error("the watched process failed");
    return false;
}

} // namespace support
