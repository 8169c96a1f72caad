/*
 * Builds the login form and turns its result into login state and menu visibility. The constructor
 * fills the department list from the reszleg table. It also chains Enter from the code field to
 * the password field, and from the password field to accept(). accept() checks code and password
 * through accounts::login, then updates the host's menus, status text and login info and the
 * shared login state. It closes itself afterwards, unless a database error or a refused closing of
 * working windows keeps it open.
 */
#include "shell/LoginWindow.h"

#include "db/Connection.h"
#include "platform/AppContext.h"
#include "platform/CloseWindow.h"
#include "shell/LibrarianAccounts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::shell {

LoginWindow::LoginWindow(platform::AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("loginWindow"));
    setWindowTitle(QStringLiteral("Bejelentkezés"));

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("kod"));
    code_->setMaxLength(10);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("jelszo"));
    password_->setMaxLength(10);
    password_->setEchoMode(QLineEdit::Password);
    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("reszleg"));
    department_->setEditable(true);
    // Rows whose reszleg value is empty are skipped, so the list holds only named departments, in
    // the query's order.
    for (const QVariantMap& row : context_.db.rows(QStringLiteral("select * from reszleg order by reszleg"))) {
        const QString name = row.value(QStringLiteral("reszleg")).toString();
        if (!name.isEmpty())
            department_->addItem(name);
    }
    // No department starts selected and the edit text is cleared, so currentText() stays empty
    // unless the librarian picks or types one.
    department_->setCurrentIndex(-1);
    department_->setEditText(QString());

    // The casts give the braced list a single element type; without them the three different
    // pointer types could not form one initializer list.
    for (QWidget* w : {static_cast<QWidget*>(code_), static_cast<QWidget*>(password_), static_cast<QWidget*>(department_)})
        w->setMinimumWidth(200);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Azonosító:"), code_);
    fields->addRow(QStringLiteral("Jelszó:"), password_);
    fields->addRow(QStringLiteral("Részleg:"), department_);

    auto* ok = new QPushButton(QStringLiteral(" OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QStringLiteral(" Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &LoginWindow::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    connect(code_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &LoginWindow::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    code_->setFocus();
}

QString LoginWindow::loginInfoText(const platform::LoginState& login)
{
    return QStringLiteral("Könyvtáros: %1   Részleg: %2").arg(login.librarianName(), login.circulationDepartment());
}

void LoginWindow::accept()
{
    using Outcome = accounts::LoginResult::Outcome;
    accounts::LoginResult result;
    // A database error shows the error dialog and returns before anything changes: login state,
    // menus and this window stay as they were.
    try {
        result = accounts::login(context_.db, code_->text(), password_->text());
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
        return;
    }
    platform::WindowHost& host = context_.host();
    switch (result.outcome) {
    case Outcome::NoLibrarians:
        // Only the librarians' window can be reached, to record the first one; this window stays.
        host.showMaintenanceOnly();
        return;
    case Outcome::Success:
        // A new login closes the working windows first (each may ask about its unsaved changes
        // and keep the previous login when the librarian cancels).
        if (!host.closeWorkingWindows(this))
            return;
        // The weak-password warning is set only on such a login; otherwise the status is cleared
        // only while it still shows that warning, leaving any other status text alone.
        if (result.weakPassword)
            host.setStatusText(weakPasswordText());
        else if (host.statusText() == weakPasswordText())
            host.setStatusText(QString());
        // Name and department are stored before loginInfoText() reads them back from the login
        // state for the status bar.
        context_.login.setLibrarianName(result.name);
        context_.login.setLibrarianCode(result.code);
        host.applyRights(result.rights);
        // The combo's current text may be empty or a typed name not in the list; it is stored as
        // given.
        context_.login.setDepartment(department_->currentText());
        context_.login.setLoggedIn(true);
        host.setLoginInfo(loginInfoText(context_.login));
        break;
    case Outcome::Failure:
        context_.dialogs.warning(QStringLiteral("Érvénytelen felhasználói név vagy jelszó!"));
        host.hideRightsMenus();
        context_.login.setLoggedIn(false);
        host.setLoginInfo(QString());
        break;
    }
    platform::closeWindow(this);
}

} // namespace zentar::shell
