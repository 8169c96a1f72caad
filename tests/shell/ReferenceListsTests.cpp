/*
 * Tests the shell's reference-list windows: reader categories and occupations, the language,
 * postcode and company lists, the function-key texts in an ini file, and the help and licence
 * windows. Each test builds a dialog over the fixture's context. It drives the dialog through
 * named child widgets or public methods. It then checks the test database through count, db.rows
 * and db.scalar, or checks the fixture's recorded dialogs and printer output. The type helper
 * enters text the way a user would.
 */
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"
#include "shell/FunctionKeys.h"
#include "shell/InfoWindows.h"
#include "shell/ReaderCategoriesDialog.h"
#include "shell/ReferenceListsDialog.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace zentar;

namespace {

// Types into a line edit the way a user does (the edit reports the change as edited).
void type(QLineEdit* edit, const QString& text)
{
    // ASSERT_TRUE in a void helper returns only from the helper; a missing edit fails the test,
    // but the caller keeps running.
    ASSERT_TRUE(edit);
    edit->setFocus();
    // insert adds at the cursor and does not replace what is already there, so callers clear the
    // edit first when they want a replacement.
    edit->insert(text);
}

class ReferenceListsTest : public test::DbTest {
protected:
    // The table name is concatenated into the SQL, so only fixed literal names are passed.
    int count(const QString& table) { return db.scalar(QStringLiteral("select count(*) from ") + table).toInt(); }
};

} // namespace

TEST_F(ReferenceListsTest, EveryWindowOfTheMenuHasAnOpener)
{
    // Every item of this menu group must have an opener in the shared modules' window registry.
    for (const char* action : {menu::ReaderCategories, menu::ReferenceLists, menu::FunctionKeys, menu::Help,
                               menu::Licence, menu::About})
        EXPECT_TRUE(test::modules().windows.contains(QString::fromLatin1(action))) << action;
}

TEST_F(ReferenceListsTest, NewOccupationsAreNumberedFromOne)
{
    // The table starts empty so that numbering from 1 can be observed.
    ASSERT_EQ(count(QStringLiteral("foglalk")), 0);
    shell::ReaderCategoriesDialog dialog(context());
    auto* occupation = dialog.findChild<QLineEdit*>(QStringLiteral("foglalk"));
    auto* department = dialog.findChild<QComboBox*>(QStringLiteral("reszleg"));
    ASSERT_TRUE(occupation && department);
    // Gyerek at index 1 shows that the combo keeps the departments in their defined order.
    EXPECT_EQ(department->findText(QStringLiteral("Gyerek")), 1); // departments in order

    // The first occupation is added through the buttons and the second through the public methods,
    // so both paths are covered.
    dialog.findChild<QPushButton*>(QStringLiteral("btnNewOccupation"))->click();
    type(occupation, QStringLiteral("Tanuló"));
    department->setCurrentText(QStringLiteral("Gyerek"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnSaveOccupation"))->click();

    dialog.newOccupation();
    type(occupation, QStringLiteral("Nyugdíjas"));
    ASSERT_TRUE(dialog.saveOccupation());
    // Neither save showed a message.
    EXPECT_TRUE(dialogs.messages().empty());

    const auto rows = db.rows(QStringLiteral("select id, foglalk, reszleg from foglalk order by id"));
    ASSERT_EQ(rows.size(), 2);
    // Ids 1 and 2: on an empty table numbering starts at 1, then rises by one.
    EXPECT_EQ(rows[0].value("id").toInt(), 1);
    EXPECT_EQ(rows[0].value("foglalk").toString(), QStringLiteral("Tanuló"));
    EXPECT_EQ(rows[0].value("reszleg").toString(), QStringLiteral("Gyerek"));
    EXPECT_EQ(rows[1].value("id").toInt(), 2);

    // Editing keeps the id; deleting asks nothing.
    dialog.occupations().setCurrentIndex(1); // new rows stay where they were added
    // The edit still holds the old name, and insert appends, so it is cleared first.
    occupation->clear();
    type(occupation, QStringLiteral("Nyugdíjas pedagógus"));
    ASSERT_TRUE(dialog.saveOccupation());
    // Id 2 holds the new name, so the save updated the row in place instead of inserting one.
    EXPECT_EQ(db.scalar(QStringLiteral("select foglalk from foglalk where id = 2")).toString(), QStringLiteral("Nyugdíjas pedagógus"));
    // No delete answer was prepared, yet the row goes, so occupations are deleted without a
    // confirmation box.
    ASSERT_TRUE(dialog.deleteOccupation());
    EXPECT_EQ(count(QStringLiteral("foglalk")), 1);
}

TEST_F(ReferenceListsTest, GridEditsReaderCategoriesAndRefusesBadNumbers)
{
    shell::ReaderCategoriesDialog dialog(context());
    auto* grid = dialog.findChild<platform::RowSetGrid*>(QStringLiteral("gridOlvkat"));
    ASSERT_TRUE(grid);
    grid->findChild<QPushButton*>(QStringLiteral("btnAppend"))->click();
    auto* model = grid->model();
    ASSERT_EQ(model->rowCount(), 1);
    // Column 1 is the loan count; non-integer text is refused by setData, with a warning naming
    // the column and the value.
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("sok")));
    EXPECT_EQ(dialogs.texts(QStringLiteral("warning")), QStringList{QStringLiteral("Ide csak egész szám írható (Kölcs. dok száma): sok")});
    // Saving without a name is refused with a message, nothing written.
    EXPECT_FALSE(grid->save());
    // The missing-name check runs at save time, after the bad number has already been refused.
    EXPECT_EQ(dialogs.texts(QStringLiteral("error")), QStringList{QStringLiteral("Adja meg a kategória megnevezését!")});
    ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Diák")));
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("5")));
    ASSERT_TRUE(model->setData(model->index(0, 3), QStringLiteral("igen"))); // one character kept
    grid->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    auto row = db.rows(QStringLiteral("select * from olvkat"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value("katnev").toString(), QStringLiteral("Diák"));
    EXPECT_EQ(row[0].value("kolcsdok").toInt(), 5);
    // A membership fee that was never entered stays NULL, not 0.
    EXPECT_TRUE(row[0].value("tagdij").isNull());
    // The typed "igen" is stored as "i".
    EXPECT_EQ(row[0].value("fkap").toString(), QStringLiteral("i"));

    // Renaming the key works through the old value; moving to a new row saves the edit first.
    ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Diák, tanuló")));
    // append is called without a save, yet the renamed key is in the table afterwards, so leaving
    // the row flushes the pending edit.
    grid->append();
    EXPECT_EQ(db.scalar(QStringLiteral("select katnev from olvkat")).toString(), QStringLiteral("Diák, tanuló"));
}

TEST_F(ReferenceListsTest, DeletingALanguageAsksFirstAndDeletesOnlyThatRow)
{
    // Two identical rows are inserted, so a delete matching on values alone would remove both; the
    // test checks that only one goes.
    for (const char* lang : {"angol", "német", "német"})
        db.exec(QStringLiteral("insert into nyelv (nyelv, kod, penz) values (?, ?, ?)"),
                {QString::fromUtf8(lang), QStringLiteral("x"), QStringLiteral("EUR")});
    shell::ReferenceListsDialog dialog(context());
    platform::RowSetGrid* grid = dialog.languageGrid();
    auto* del = grid->findChild<QPushButton*>(QStringLiteral("btnDelete"));
    ASSERT_TRUE(del);
    EXPECT_EQ(del->text(), QStringLiteral(" &Törlés"));
    dialog.languages().setCurrentIndex(1); // the first "német"

    // answerDelete sets the fixture's reply to the next delete confirmation; with No the table
    // keeps all 3 rows.
    dialogs.answerDelete(false);
    del->click();
    // The confirmation text is matched exactly, including the space before the question mark and
    // the trailing space.
    ASSERT_EQ(dialogs.texts(QStringLiteral("delete")), QStringList{QStringLiteral("Biztosan törölni kívánja ? ")});
    EXPECT_EQ(count(QStringLiteral("nyelv")), 3);

    dialogs.answerDelete(true);
    del->click();
    // Two equal rows: only the one deleted goes.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from nyelv where nyelv = ?"), {QStringLiteral("német")}).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("nyelv")), 2);
    // The dialog's list shrinks along with the table.
    EXPECT_EQ(dialog.languages().count(), 2);
}

TEST_F(ReferenceListsTest, PostcodeGridPrintsItsCells)
{
    // Ajka is inserted second but is listed first below.
    db.exec(QStringLiteral("insert into irszam (helyseg, irszam) values (?, ?)"), {QStringLiteral("Őriszentpéter"), 9941});
    db.exec(QStringLiteral("insert into irszam (helyseg, irszam) values (?, ?)"), {QStringLiteral("Ajka"), 8400});
    shell::ReferenceListsDialog dialog(context());
    auto* grid = dialog.findChild<platform::RowSetGrid*>(QStringLiteral("gridIrszam"));
    ASSERT_TRUE(grid);
    // Preview is recorded by the fixture's printer, not sent to a device.
    grid->run(platform::RowSetGrid::Action::Preview);
    ASSERT_EQ(printer->previews.size(), 1);
    // The first lines are the title and the header, then one line per row with its cells joined by
    // a space.
    EXPECT_EQ(printer->previews.first().pages.first().lines().mid(0, 4),
              (QStringList{QStringLiteral("Irányítószámok"), QStringLiteral("Település neve Ir. szám"), QStringLiteral("Ajka 8400"), QStringLiteral("Őriszentpéter 9941")}));
}

TEST_F(ReferenceListsTest, NewCompanyGetsTheNextIdAndKeepsItWhenEdited)
{
    // An existing company with id 7 makes the next id max+1 = 8, not count+1 = 2.
    db.exec(QStringLiteral("insert into ceg (id, cegnev) values (7, 'Régi Kft.')"));
    shell::ReferenceListsDialog dialog(context());
    dialog.findChild<QPushButton*>(QStringLiteral("btnNewCompany"))->click();
    type(dialog.findChild<QLineEdit*>(QStringLiteral("cegnev")), QStringLiteral("Új Könyvesbolt Bt."));
    type(dialog.findChild<QLineEdit*>(QStringLiteral("email")), QStringLiteral("bolt@pelda.hu"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnSaveCompany"))->click();
    EXPECT_EQ(db.scalar(QStringLiteral("select id from ceg where cegnev = ?"), {QStringLiteral("Új Könyvesbolt Bt.")}).toInt(), 8);

    // After the save the dialog stays on company 8, so the new phone number updates that row; a
    // count of 2 shows no row was added.
    type(dialog.findChild<QLineEdit*>(QStringLiteral("tel")), QStringLiteral("1234"));
    ASSERT_TRUE(dialog.saveCompany());
    EXPECT_EQ(db.scalar(QStringLiteral("select tel from ceg where id = 8")).toString(), QStringLiteral("1234"));
    EXPECT_EQ(count(QStringLiteral("ceg")), 2);
}

TEST_F(ReferenceListsTest, FunctionKeysKeepTheirLinesWhenOneIsEmpty)
{
    shell::FunctionKeysWindow window(context());
    // Keys F2 to F12 are filled except F7, so the file must keep an empty line in F7's place.
    for (int key = 2; key <= 12; ++key) {
        if (key != 7)
            window.findChild<QLineEdit*>(QStringLiteral("editF%1").arg(key))->setText(QStringLiteral("szöveg ő%1").arg(key));
    }
    window.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();

    const QString path = workDir.filePath(QStringLiteral("zentar.ini"));
    const QStringList lines = platform::readTextFile(path);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("szöveg ő2")); // line 1 is F2
    EXPECT_EQ(lines[5], QString()); // F7
    for (int key = 8; key <= 12; ++key)
        EXPECT_EQ(lines[key - 2], QStringLiteral("szöveg ő%1").arg(key));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Raw bytes: each accented letter is written as a single byte, and lines end with CR LF.
    EXPECT_TRUE(file.readAll().startsWith("sz\xF6veg \xF5" "2\r\n"));
    // Saving also updates the function keys held in the login state.
    EXPECT_EQ(context().login.functionKey(12), QStringLiteral("szöveg ő12"));
    EXPECT_EQ(context().login.functionKey(7), QString());

    // Opened again, the window shows the file; F2 to F6 take at most 50 characters.
    shell::FunctionKeysWindow again(context());
    // A fresh window reads back exactly the lines that were written.
    EXPECT_EQ(again.texts(), lines);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("editF6"))->maxLength(), 50);
    again.print();
    ASSERT_EQ(printer->printed.size(), 1);
    const QStringList printed = printer->printed.first().pages.first().lines();
    // The print layout is a blank line, the indented title, a blank line, then "  Fn:  text"; F7
    // is at index 3 + 4 = 8.
    EXPECT_EQ(printed.mid(0, 5), (QStringList{QString(), QStringLiteral("  A funkcióbillentyűk értékei"), QString(),
                                              QStringLiteral("  F2:  szöveg ő2"), QStringLiteral("  F3:  szöveg ő3")}));
    EXPECT_EQ(printed.at(8), QStringLiteral("  F7:  "));
}

TEST_F(ReferenceListsTest, HelpShowsTheDeliveredTopicsInOrder)
{
    shell::HelpDialog dialog(context());
    QListWidget* topics = dialog.topics();
    // At least five topics are required because topic 4 is opened below.
    ASSERT_GE(topics->count(), 5);
    EXPECT_EQ(topics->item(0)->text(), QStringLiteral("A program használata"));
    EXPECT_EQ(dialog.text()->document()->firstBlock().text(), QStringLiteral("A program használata"));
    for (int i = 0; i < topics->count(); ++i) {
        topics->setCurrentRow(i);
        EXPECT_GT(dialog.text()->toPlainText().size(), 80) << topics->item(i)->text().toStdString();
        // Every topic shows more than 80 characters and no backslash survives in the plain text.
        EXPECT_FALSE(dialog.text()->toPlainText().contains(QLatin1Char('\\')));
    }
    topics->setCurrentRow(4);
    EXPECT_TRUE(dialog.text()->toPlainText().contains(QStringLiteral("F2–F12 billentyűkhöz")));
}

TEST_F(ReferenceListsTest, LicenceIsWrittenWhenMissingShownAndPrintedUnderItsJobTitle)
{
    const QString path = workDir.filePath(QStringLiteral("licensz.rtf"));
    // The file is absent at the start, so the dialog itself must write it.
    ASSERT_FALSE(QFile::exists(path));
    shell::LicenceDialog dialog(context());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Licensz szerződés"));
    const QString text = dialog.text()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("MIT licenc")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zentar fejlesztői")));
    EXPECT_TRUE(text.contains(QStringLiteral("SZOFTVERBŐL")));

    // Printing records the rich text under the file name, writes licensz.pdf beside it, and
    // reports the pdf path in an information message.
    dialog.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
    ASSERT_EQ(printer->richText.size(), 1);
    EXPECT_EQ(printer->richText.first().title, QStringLiteral("licensz.rtf"));
    EXPECT_TRUE(QFile::exists(workDir.filePath(QStringLiteral("licensz.pdf"))));
    EXPECT_TRUE(dialogs.texts(QStringLiteral("information")).first().contains(QStringLiteral("licensz.pdf")));

    // A licence file the library changed is shown as it is, not overwritten.
    ASSERT_TRUE(QFile::remove(path));
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // A minimal RTF with escaped accented letters; showing its decoded text proves the dialog
    // reads the existing file instead of rewriting it.
    own.write("{\\rtf1\\ansi Saj\\'e1t sz\\u246\\'f6veg}");
    own.close();
    shell::LicenceDialog second(context());
    EXPECT_EQ(second.text()->toPlainText(), QStringLiteral("Saját szöveg"));
}
