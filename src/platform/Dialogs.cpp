/*
 * Implements the database-error handling shared by every Dialogs facade and the on-screen
 * QtDialogs. Every message box goes through box(), which picks the caption, renames the standard
 * buttons in Hungarian and attaches the box to dialogParent(). The file, text and row dialogs use
 * that same parent. confirmDelete() hands over to an installed confirmer when there is one.
 * showDbError() uses only the virtual question() and error(), so a scripted facade receives its
 * messages too.
 */
#include "platform/Dialogs.h"

#include "db/DbError.h"
#include "platform/RowPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

namespace zentar::platform {

// dynamic_cast picks out the row-changed refusal; any other DbError falls through to the plain
// error box.
void Dialogs::showDbError(const db::DbError& error)
{
    // A save refused because another workstation changed the row: offer its stored values.
    if (const auto* changed = dynamic_cast<const db::RowChanged*>(&error)) {
        if (question(changed->message() + QStringLiteral("\n\n") + reloadQuestion(), {},
                Buttons(QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes)
            == QMessageBox::Yes) {
            // The stored row is loaded only on "Igen"; any other answer keeps the values the user
            // typed.
            changed->reload();
        }
        // Returning here keeps the same message from also appearing in an error box.
        return;
    }
    this->error(error.message());
}

QWidget* QtDialogs::dialogParent() const
{
    // The window the librarian works in asks: a modal window, else the active window (a
    // top-level window such as the password window or the card editor stays in front of the
    // main window), else the main window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // parent_ defaults to null, so with no window set and none active the box has no parent.
    return parent_;
}

QtDialogs::Button QtDialogs::box(QMessageBox::Icon icon, const QString& text, const QString& title,
                                 Buttons buttons, Button defaultButton)
{
    // An empty title falls back to applicationTitle(), so no box is left without a caption.
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, buttons,
                    dialogParent());
    const std::pair<Button, const char*> captions[] = {
        {QMessageBox::Yes, "&Igen"}, {QMessageBox::No, "&Nem"}, {QMessageBox::Cancel, "Mégse"},
        {QMessageBox::Ok, "OK"},
    };
    for (const auto& [button, caption] : captions) {
        // button() returns null for a button the box lacks, so an OK-only box renames just OK.
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    }
    // With NoButton, QMessageBox chooses the default itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec() blocks until an answer and returns the StandardButton value, which is cast back to
    // Button.
    const int result = box.exec();
    // The close box answers with the escape button: "Mégse" when there is one, else "Nem".
    return Button(result);
}

void QtDialogs::information(const QString& text, const QString& title)
{
    box(QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::warning(const QString& text, const QString& title)
{
    box(QMessageBox::Warning, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::error(const QString& text, const QString& title)
{
    box(QMessageBox::Critical, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

QtDialogs::Button QtDialogs::question(const QString& text, const QString& title, Buttons buttons,
                                      Button defaultButton)
{
    return box(QMessageBox::Question, text, title, buttons, defaultButton);
}

bool QtDialogs::confirmDelete()
{
    // When a confirmer is set, its answer is returned and no box appears.
    if (deleteConfirmer_)
        return deleteConfirmer_();
    // Yes is the default, so Enter confirms; any other answer returns false.
    return question(QStringLiteral("Biztosan törölni kívánja ? "), QStringLiteral("Törlés"),
                    Buttons(QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtDialogs::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString QtDialogs::saveFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), title, folder, filter);
}

std::optional<QString> QtDialogs::inputText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title, label, QLineEdit::Normal, initial, &ok);
    // ok is false only when the dialog is cancelled; an empty text accepted with OK comes back as
    // an empty string, not as nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<int> QtDialogs::chooseRow(const QString& title, const QString& text, const QStringList& headings,
                                        const QList<QStringList>& rows, int preselected)
{
    RowPicker picker(title.isEmpty() ? applicationTitle() : title, text, headings, rows, preselected,
                     dialogParent());
    // chosen() is read only after the picker was accepted.
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}

} // namespace zentar::platform
