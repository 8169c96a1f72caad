/*
 * Routes SIGTERM and SIGINT into the Qt event loop. blockEarly blocks them, makes a socket pair
 * and starts a detached thread that waits for them and writes one byte per signal; each
 * StopSignals reads those bytes through a notifier and calls its callback. On Windows every part
 * does nothing.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#endif

namespace zentar::platform {

#ifndef Q_OS_WIN

namespace {

int pipeEnds[2] = {-1, -1}; // [0] written by the waiting thread, [1] read in the event loop

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void StopSignals::blockEarly()
{
    // A second call does nothing; if socketpair fails, nothing is blocked and constructed objects
    // stay inert.
    if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
    const sigset_t set = stopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([] {
        const sigset_t waited = stopSignalSet();
        for (;;) {
            int signal = 0;
            // Each delivered signal is written as one byte, its signal number.
            if (::sigwait(&waited, &signal) != 0)
                continue;
            const char byte = char(signal);
            [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
        }
    }).detach();
}

StopSignals::StopSignals(std::function<void()> onStop, QObject* parent) : QObject(parent), onStop_(std::move(onStop))
{
    if (pipeEnds[1] < 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Reading the byte stops the notifier firing again for it; two signals give two calls.
        [[maybe_unused]] const auto read = ::read(pipeEnds[1], &byte, 1);
        if (onStop_)
            onStop_();
    });
}

StopSignals::~StopSignals()
{
    delete notifier_;
    notifier_ = nullptr;
}

#else

void StopSignals::blockEarly() {}
StopSignals::StopSignals(std::function<void()> onStop, QObject* parent) : QObject(parent), onStop_(std::move(onStop)) {}
StopSignals::~StopSignals() = default;

#endif

} // namespace zentar::platform
