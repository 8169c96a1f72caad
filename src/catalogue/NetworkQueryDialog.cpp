/*
 * Builds the "Hálózati keresés" input form: three line edits for ISBN, author and title, filled
 * from the given Query, with Keresés and Mégse buttons wired to accept and reject. After the
 * dialog closes, query() reads the three edits back into a Query.
 */
#include "catalogue/NetworkQueryDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::catalogue::network {

QueryDialog::QueryDialog(const Query& initial, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("networkQueryDialog"));
    setWindowTitle(QStringLiteral("Keresés hálózati katalógusokban"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("ISBN szerint, vagy szerző és / vagy cím (szavai) szerint keres a beállított katalógusokban."),
        this));
    auto* form = new QFormLayout;
    // Each edit is parented to the dialog, which owns it, and gets an object name so it can be
    // found by that name. Its caption and the edit go into one row of the form.
    const auto edit = [&](const char* name, const QString& caption, const QString& text) {
        auto* line = new QLineEdit(text, this);
        line->setObjectName(QString::fromLatin1(name));
        line->setMinimumWidth(360);
        form->addRow(caption, line);
        return line;
    };
    isbn_ = edit("isbn", QStringLiteral("ISBN:"), initial.isbn);
    author_ = edit("author", QStringLiteral("Szerző:"), initial.author);
    title_ = edit("title", QStringLiteral("Cím:"), initial.title);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Keresés"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Mégse"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus goes to the first edit that already holds text, in the order ISBN, author, title. When
    // all three are empty, focus goes to the ISBN edit.
    QLineEdit* first = isbn_;
    for (QLineEdit* line : { isbn_, author_, title_ }) {
        if (!line->text().isEmpty()) {
            first = line;
            break;
        }
    }
    first->setFocus();
}

Query QueryDialog::query() const
{
    // Only surrounding blanks are trimmed; inner spacing and punctuation are kept for the search
    // to split into words. The braces fill isbn, author and title in that order.
    return { isbn_->text().trimmed(), author_->text().trimmed(), title_->text().trimmed() };
}

} // namespace zentar::catalogue::network
