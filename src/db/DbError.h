#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace zentar::db {

// A failing statement or connection: carries the database engine's own message,
// which windows show to the user unchanged, and the statement that failed.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement) {}

    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }

private:
    QString message_;
    QString statement_;
};

// A save refused because another workstation changed (or deleted) the row since it was read:
// nothing was written. reload() reads the stored row into the row set that refused it, dropping
// the typed changes (Dialogs::showDbError offers it).
class RowChanged : public DbError {
public:
    RowChanged(const QString& message, std::function<void()> reload)
        : DbError(message)
        , reload_(std::move(reload))
    {
    }

    void reload() const
    {
        if (reload_)
            reload_();
    }

private:
    std::function<void()> reload_;
};

} // namespace zentar::db
