#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zentar::platform {

// SIGTERM and SIGINT (logout of the desktop session, system shutdown, Ctrl+C) caught the Qt way:
// the signal handler only writes a byte into a pipe, and a QSocketNotifier on the other end calls
// `onStop` in the event loop, where the program can close its windows as the close box does.
// Installed after the database is open, so it replaces the engine's own handler, which would
// close the connection under the running program. On Windows it does nothing.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void()> onStop, QObject* parent = nullptr);
    ~StopSignals() override;

private:
    std::function<void()> onStop_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zentar::platform
