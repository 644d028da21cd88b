/*
 * Turns SIGINT, SIGTERM and SIGHUP into Shutdown::run(0) on the event loop. The handler writes one
 * byte into a nonblocking socket pair, and a QSocketNotifier on the other end wakes the loop.
 * Setup happens once: a second call, or a failed socketpair, changes nothing.
 */
#include "common/QuitSignals.h"

#include "common/Shutdown.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop does the rest.
void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Because the pair is nonblocking, a full buffer makes this write fail instead of hanging
    // inside the handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1); // never blocks
    errno = savedErrno;
}

} // namespace

void routeQuitSignalsToShutdown(QObject *parent)
{
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], &byte, 1);
        // Several signals may queue several bytes, but Shutdown::run returns at once after its
        // first run.
        Shutdown::run(0);
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
}
