/*
 * Tests the row-picking dialog: each block builds a picker over the same three rows and four
 * headings, with row 0 chosen in advance, then drives it with keys. `pick` queues the key presses
 * on a zero-delay timer so they run inside `exec()`'s own event loop, once the dialog is showing.
 * Enter accepts whichever row is current, Down moves the current row first, and Escape rejects the
 * dialog.
 */
#include "platform/RowPicker.h"

#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zentar::platform::RowPicker;

namespace {

const QList<QStringList> kRows = { { "Kiss Anna", "Első cím", "1999", "963 1" },
    { "Nagy Béla", "Második cím", "2001", "" }, { "", "Harmadik cím", "", "" } };

// Runs the picker's event loop and types `key` once it is shown.
int pick(RowPicker& picker, Qt::Key key, int moveDown = 0)
{
    // The timer fires only after `exec()` has started its loop, so the keys reach a shown table.
    // Capturing by reference holds because `exec()` blocks until the lambda's keys close the
    // dialog.
    QTimer::singleShot(0, &picker, [&] {
        for (int i = 0; i < moveDown; ++i)
            QTest::keyClick(picker.table(), Qt::Key_Down);
        QTest::keyClick(picker.table(), key);
    });
    return picker.exec();
}

} // namespace

TEST(RowPicker, EnterTakesThePreselectedRowEscapeTakesNone)
{
    {
        RowPicker picker("Hunmarc import", "Válasszon!", { "Szerző", "Cím", "Év", "ISBN" }, kRows, 0);
        EXPECT_EQ(picker.table()->rowCount(), 3);
        EXPECT_EQ(picker.table()->item(1, 1)->text(), QStringLiteral("Második cím"));
        EXPECT_EQ(pick(picker, Qt::Key_Return), QDialog::Accepted);
        EXPECT_EQ(picker.chosen(), 0);
    }
    {
        RowPicker picker("Hunmarc import", "Válasszon!", { "Szerző", "Cím", "Év", "ISBN" }, kRows, 0);
        // Two Down presses from the preselected row 0 land on row 2, the row with empty author and
        // year, and Enter takes that row.
        EXPECT_EQ(pick(picker, Qt::Key_Return, 2), QDialog::Accepted);
        EXPECT_EQ(picker.chosen(), 2);
    }
    {
        RowPicker picker("Hunmarc import", "Válasszon!", { "Szerző", "Cím", "Év", "ISBN" }, kRows, 0);
        EXPECT_EQ(pick(picker, Qt::Key_Escape), QDialog::Rejected);
    }
}
