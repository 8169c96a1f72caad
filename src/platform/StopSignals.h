#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zentar::platform {

// SIGTERM and SIGINT (logout of the desktop session, system shutdown, Ctrl+C) caught the Qt way.
// blockEarly(), called first thing in main() before any other thread exists, blocks both signals in
// every thread the process will ever start and leaves them to one waiting thread, which writes a
// byte into a socket; a QSocketNotifier on the other end calls `onStop` in the event loop, where the
// program closes its windows as the close box does. The database engine installs signal handlers of
// its own that shut it down from another thread, which left the program hanging in its detach; with
// the signals blocked those handlers never run. Without blockEarly() the object does nothing. On
// Windows it does nothing.
class StopSignals : public QObject {
public:
    static void blockEarly();

    explicit StopSignals(std::function<void()> onStop, QObject* parent = nullptr);
    ~StopSignals() override;

private:
    std::function<void()> onStop_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zentar::platform
