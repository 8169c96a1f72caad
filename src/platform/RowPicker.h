#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

namespace zentar::platform {

// A modal list to pick one row from: a line of text above, the rows under their headings, the
// preselected row current so that Enter (or "OK") takes it; a double click takes the row
// clicked, "Mégse" and Escape take none.
class RowPicker : public QDialog {
    Q_OBJECT
public:
    RowPicker(const QString& title, const QString& text, const QStringList& headings, const QList<QStringList>& rows,
        int preselected, QWidget* parent = nullptr);

    // The row taken (valid after exec() returned Accepted).
    int chosen() const;
    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

} // namespace zentar::platform
