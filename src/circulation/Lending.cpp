/*
 * Widget-free circulation logic: it looks up copies, loans and readers, decides due dates from a
 * copy's loan-period code, and lends, extends and takes back copies through Desk. Each Desk
 * operation first validates its input and only then opens one db::Transaction. Inside it, the
 * kolcson change and its bookkeeping are written together: a kolcsdok event row, the day's
 * latogato row, or the reset of the reader's keskod. The receipt, legend and help texts are built
 * from the same rows and need no database.
 */
#include "circulation/Lending.h"

#include "catalogue/CodeLists.h"
#include "circulation/Reservations.h"
#include "db/DateText.h"
#include "db/Keys.h"
#include "platform/Dialogs.h"

namespace zentar::circulation::lending {

namespace {

// Trimmed text of a row column; a missing column gives an empty string, so callers test emptiness
// rather than presence.
QString text(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// The driver may return a date column as QDateTime; only its date part is kept, so both forms
// compare alike against due-date limits.
QDate dateOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// The select ends in "and ", so every condition appended must be a single predicate on konyv or
// kpld columns.
const QString copyColumns = QStringLiteral(
    "select konyv.doktipus, konyv.szerzo, konyv.fc, konyv.szakj, konyv.raktj, kpld.lbetu, kpld.lszam, kpld.lhely, "
    "kpld.vonalkod, kpld.statusz, kpld.megj from konyv, kpld where konyv.id = kpld.id and ");

// Copies matching `condition`, in kpld.sorszam order, so the document panel steps through them in
// a stable order.
QList<Copy> copies(db::Connection& db, const QString& condition, const db::Params& params)
{
    QList<Copy> result;
    for (const QVariantMap& r : db.rows(copyColumns + condition + QStringLiteral(" order by kpld.sorszam"), params)) {
        Copy c;
        c.docType = text(r, "doktipus");
        c.author = text(r, "szerzo");
        c.title = text(r, "fc");
        c.classMark = text(r, "szakj");
        c.shelfMark = text(r, "raktj");
        c.inventoryLetter = text(r, "lbetu");
        c.inventoryNumber = text(r, "lszam");
        c.location = text(r, "lhely");
        c.barcode = text(r, "vonalkod");
        c.code = text(r, "statusz");
        // The note is read untrimmed, unlike every other column here.
        c.note = r.value(QStringLiteral("megj")).toString();
        result << c;
    }
    return result;
}

} // namespace

// Example: for the three-week code it returns today + 21 days. For the school-year code it returns
// lendingPeriodEnd, which may be null and then refuses the loan. An unknown code returns
// `previous`, which defaults to null.
QDate offeredDue(const QString& code, const QDate& today, const QDate& lendingPeriodEnd, const QDate& previous)
{
    using namespace catalogue::codes::statusz;
    const QString c = code.trimmed();
    if (c == ThreeDays)
        return today.addDays(3);
    if (c == OneWeek)
        return today.addDays(7);
    if (c == ThreeWeeks)
        return today.addDays(21);
    if (c == FourWeeks)
        return today.addDays(28);
    if (c == SchoolYear)
        return lendingPeriodEnd;
    if (c == NotForLoan)
        return today;
    // A null QDate here is the "cannot be lent" answer that lend and extend turn into
    // notLendableText().
    if (c == OnOrder || c == MarkedForDiscard || c == Discarded)
        return {};
    return previous;
}

QStringList findCaptions()
{
    return { QStringLiteral("Vonalkód"), QStringLiteral("Leltári szám"), QStringLiteral("Sorszám") };
}

// A blank input finds nothing for every criterion, so the database is never queried with an empty
// value.
QList<Copy> findCopies(db::Connection& db, FindBy by, const QString& input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return {};
    // Barcodes are compared as text. The other two criteria need a whole number, so "12a" yields
    // an empty list.
    if (by == FindBy::Barcode)
        return copies(db, QStringLiteral("kpld.vonalkod = ?"), { t });
    bool ok = false;
    const qlonglong number = t.toLongLong(&ok);
    if (!ok)
        return {};
    if (by == FindBy::InventoryNumber)
        return copies(db, QStringLiteral("kpld.lszam = ?"), { number });
    // The remaining criterion, SerialNumber, matches konyv.id, so it can return several copies of
    // one record.
    return copies(db, QStringLiteral("konyv.id = ?"), { number });
}

int copyBarcodeWidth(db::Connection& db)
{
    // Reads the declared length of kpld.vonalkod from the Firebird system tables. The relation and
    // field names are uppercase because unquoted identifiers are stored that way.
    const QVariant width
        = db.scalar(QStringLiteral("select f.rdb$character_length from rdb$relation_fields r join rdb$fields f "
                                   "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = 'KPLD' and "
                                   "r.rdb$field_name = 'VONALKOD'"));
    // A null or non-positive answer falls back to 40 characters.
    return width.toInt() > 0 ? width.toInt() : 40;
}

// With several copies under one barcode, only the first in sorszam order is returned.
std::optional<Copy> copyByBarcode(db::Connection& db, const QString& barcode)
{
    const QList<Copy> found = findCopies(db, FindBy::Barcode, barcode);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// A loan is keyed by copy barcode and document type together, not by barcode alone.
std::optional<QVariantMap> loanOf(db::Connection& db, const QString& barcode, const QString& docType)
{
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("select * from kolcson where vonalkod = ? and doktipus = ?"), { barcode.trimmed(), docType });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Sorted by due date, then lending date, then author, which is the loan list's and the receipt's
// order.
QList<QVariantMap> loansOf(db::Connection& db, const QString& readerBarcode)
{
    return db.rows(QStringLiteral("select * from kolcson where olvkod = ? order by lejardatum, kolcsdatum, szerzo"),
        { readerBarcode.trimmed() });
}

// Of several readers sharing a barcode, the one with the lowest id wins.
std::optional<QVariantMap> readerByBarcode(db::Connection& db, const QString& barcode)
{
    const QList<QVariantMap> rows
        = db.rows(QStringLiteral("select * from olvaso where vonalkod = ? order by id"), { barcode.trimmed() });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

Desk::Desk(db::Connection& db, platform::Dialogs& dialogs, const CirculationSession& session)
    : db_(db)
    , dialogs_(dialogs)
    , session_(session)
{
}

// Returns an empty string on success, or the refusal message. Every refusal happens before the
// insert, so nothing is written.
QString Desk::lend(const QVariantMap& reader, const Copy& copy, const QDate& due)
{
    const QString readerBarcode = text(reader, "vonalkod");
    if (readerBarcode.isEmpty())
        return QStringLiteral("Először válassza ki az olvasót!");
    if (!due.isValid())
        return notLendableText();
    if (copy.barcode.isEmpty())
        return QStringLiteral("A dokumentumnak nincs vonalkódja!");
    // The "already on loan" check runs inside the same transaction as the insert that follows it.
    db::Transaction transaction(db_);
    // A copy is on loan exactly while a kolcson row holds its barcode: never two rows.
    if (loanOf(db_, copy.barcode, copy.docType))
        return QStringLiteral("A dokumentum már ki van kölcsönözve!");
    // The librarian's code goes into kvkod too: the loan list's "Kvtáros" column shows it.
    db_.exec(QStringLiteral("insert into kolcson (olvkod, vonalkod, statusz, kolcsdatum, lejardatum, doktipus, szerzo, "
                            "cim, lszam, reszleg, kvtaros, kvkod) values (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { readerBarcode, copy.barcode, session_.today, due, copy.docType, copy.author, copy.title, copy.inventoryNumber,
            session_.department, session_.librarian,
            session_.librarianCode.isEmpty() ? QVariant() : QVariant(session_.librarianCode) });
    // The new row starts with statusz 0, meaning no extensions yet. The event and the day's visit
    // are written before the single commit.
    writeEvent(reader, copy.barcode, copy.title, copy.docType);
    visit(reader);
    transaction.commit();
    return {};
}

// Due date for "Mind hosszabbít". A copy no longer found gives today; a code offering no date
// gives today + 28 days.
QDate Desk::extensionDue(const std::optional<Copy>& copy) const
{
    if (!copy)
        return session_.today;
    // No `previous` is passed, so unknown codes also yield null here and take the 28-day fallback.
    const QDate due = offeredDue(copy->code, session_.today, session_.lendingPeriodEnd);
    return due.isValid() ? due : session_.today.addDays(28);
}

// Order matters: loan lookup, then the extension limit, then the reservation check, then the
// catalogue and due-date checks. Only then does the transaction update the row. No visit is
// recorded for an extension.
QString Desk::extend(const QVariantMap& reader, const QString& barcode, const QString& docType)
{
    const std::optional<QVariantMap> loan = loanOf(db_, barcode, docType);
    if (!loan)
        return QStringLiteral("A dokumentum nincs kikölcsönözve!");
    // The limit first: a refused extension must not mark a reservation as come back.
    const int extensions = loan->value(QStringLiteral("statusz")).toInt();
    // statusz counts extensions. At 253 one more is allowed and stores 254; from then on every
    // attempt is refused.
    if (extensions >= maxExtensions)
        return tooManyExtensionsText();
    reservations::checkLoanTitle(db_, dialogs_, text(*loan, "cim"));
    const std::optional<Copy> copy = copyByBarcode(db_, barcode);
    if (!copy)
        return QStringLiteral("A dokumentum nem található az adatbázisban, így nem hosszabbítható meg!");
    // Counted from today, not from the old due date.
    const QDate due = offeredDue(copy->code, session_.today, session_.lendingPeriodEnd);
    if (!due.isValid())
        return notLendableText();
    db::Transaction transaction(db_);
    // The extension count and the new due date change in one statement; the lending date stays as
    // it was.
    db_.exec(QStringLiteral("update kolcson set statusz = ?, lejardatum = ? where vonalkod = ? and doktipus = ?"),
        { extensions + 1, due, barcode.trimmed(), docType });
    writeEvent(reader, barcode.trimmed(), text(*loan, "cim"), docType);
    transaction.commit();
    return {};
}

// The reservation check runs before the delete and its transaction. The reminder reset then sees
// the loan already gone.
bool Desk::giveBack(const QVariantMap& reader, const QString& barcode, const QString& docType)
{
    const std::optional<QVariantMap> loan = loanOf(db_, barcode, docType);
    if (!loan)
        return false;
    reservations::checkLoanTitle(db_, dialogs_, text(*loan, "cim"));
    db::Transaction transaction(db_);
    db_.exec(QStringLiteral("delete from kolcson where vonalkod = ? and doktipus = ?"), { barcode.trimmed(), docType });
    // Called after the delete so that the count of remaining loans excludes this one.
    resetReminderWhenDone(reader);
    visit(reader);
    transaction.commit();
    return true;
}

int Desk::returnAll(const QVariantMap& reader)
{
    // Loans of a reader without a barcode are looked up with an empty olvkod.
    const QList<QVariantMap> loans = loansOf(db_, text(reader, "vonalkod"));
    // Example: with 10 or more loans it returns 0 without asking, as it does with none.
    if (loans.isEmpty() || loans.size() >= returnAllLimit)
        return 0;
    if (dialogs_.question(QStringLiteral("Az olvasónál lévő összes dokumentum visszavétele. Folytatja?"), {},
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return 0;
    int returned = 0;
    db::Transaction transaction(db_);
    // Each loan is deleted by its own barcode and type. Rows lacking a barcode are skipped and
    // still count as loans for the reminder reset below.
    for (const QVariantMap& loan : loans) {
        if (text(loan, "vonalkod").isEmpty())
            continue; // cannot be identified: stays for the librarian to see
        db_.exec(QStringLiteral("delete from kolcson where vonalkod = ? and doktipus = ?"),
            { text(loan, "vonalkod"), loan.value(QStringLiteral("doktipus")) });
        ++returned;
    }
    // keskod is cleared only if no kolcson row remains, so a skipped barcode-less loan keeps the
    // reminder level.
    resetReminderWhenDone(reader);
    visit(reader);
    transaction.commit();
    return returned;
}

// Unlike extend, no kolcsdok event row is written for these extensions.
ExtendAllResult Desk::extendAll(const QVariantMap& reader)
{
    ExtendAllResult result;
    const QList<QVariantMap> loans = loansOf(db_, text(reader, "vonalkod"));
    if (loans.isEmpty()) {
        dialogs_.information(QStringLiteral("Az olvasónál nincsenek ilyen dokumentumok!"));
        return result;
    }
    // All reservation checks run first, outside the transaction; loans already at the limit are
    // left out of them.
    for (const QVariantMap& loan : loans) {
        if (loan.value(QStringLiteral("statusz")).toInt() < maxExtensions) // refused ones are not checked
            reservations::checkLoanTitle(db_, dialogs_, text(loan, "cim"));
    }
    // The counts add up to the number of loans: each one is either refused at the limit or
    // extended.
    db::Transaction transaction(db_);
    for (const QVariantMap& loan : loans) {
        const int extensions = loan.value(QStringLiteral("statusz")).toInt();
        if (extensions >= maxExtensions) {
            ++result.refused;
            continue;
        }
        const QString barcode = text(loan, "vonalkod");
        // A loan with an empty barcode finds no copy and so gets today as its due date.
        const QDate due = extensionDue(copyByBarcode(db_, barcode));
        db_.exec(QStringLiteral("update kolcson set statusz = ?, lejardatum = ? where vonalkod = ? and doktipus = ?"),
            { extensions + 1, due, barcode, loan.value(QStringLiteral("doktipus")) });
        ++result.extended;
    }
    visit(reader);
    transaction.commit();
    // The limit message is shown once, after the commit, however many loans were refused.
    if (result.refused > 0)
        dialogs_.information(tooManyExtensionsText());
    return result;
}

void Desk::recordVisit(const QVariantMap& reader)
{
    db::Transaction transaction(db_);
    visit(reader);
    transaction.commit();
}

// Unlike the loan operations, this runs outside any db::Transaction.
void Desk::pay(const QVariantMap& reader)
{
    // Keyed by olvaso.id, whereas the reminder reset keys the same column by reader barcode.
    db_.exec(QStringLiteral("update olvaso set keskod = 0 where id = ?"), { reader.value(QStringLiteral("id")) });
}

void Desk::clearReservationFlag(const QVariantMap& reader)
{
    db_.exec(QStringLiteral("update olvaso set elojegyz = '0' where id = ?"), { reader.value(QStringLiteral("id")) });
}

// The note is checked against the kpld.megj column before the update; the caption "Megj." is
// passed for that check.
void Desk::saveNote(const QString& barcode, const QString& note)
{
    db::requireFits(db_, QStringLiteral("kpld"), QStringLiteral("megj"), note, QStringLiteral("Megj."));
    db_.exec(QStringLiteral("update kpld set megj = ? where vonalkod = ?"), { note, barcode.trimmed() });
}

// Must run inside the caller's transaction; the key comes from db::nextKey on kolcsdok.id.
void Desk::writeEvent(const QVariantMap& reader, const QString& barcode, const QString& title, const QString& docType)
{
    // olvkat stores the first letter of the lowercased reader department; for example "Gyerek"
    // gives "g", and an empty department gives null.
    const QString department = text(reader, "reszleg").toLower();
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    db_.exec(QStringLiteral("insert into kolcsdok (id, olvid, olvkat, dokvkod, cim, doktipus, datum, reszleg) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?)"),
        { db::nextKey(db_, QStringLiteral("kolcsdok"), QStringLiteral("id")), reader.value(QStringLiteral("id")),
            orNull(department.left(1)), orNull(barcode), orNull(title), docType, session_.today,
            orNull(session_.department) });
}

// Writes at most one latogato row per day, department and reader name. Two readers with the same
// name on the same day count once.
void Desk::visit(const QVariantMap& reader)
{
    const QString name = text(reader, "nev");
    const QVariant existing
        = db_.scalar(QStringLiteral("select first 1 id from latogato where datum = ? and reszleg = ? and nev = ?"),
            { session_.today, session_.department, name });
    // An existing row means the visit is already counted, so repeated operations add nothing.
    if (existing.isValid())
        return;
    const QString department = text(reader, "reszleg").toLower();
    // The department is compared lowercased. "Felnőtt" sets felnott to 1 and leaves gyerek null;
    // any other department leaves both null.
    db_.exec(
        QStringLiteral("insert into latogato (id, datum, reszleg, nev, gyerek, felnott) values (?, ?, ?, ?, ?, ?)"),
        { db::nextKey(db_, QStringLiteral("latogato"), QStringLiteral("id")), session_.today, session_.department,
            name.isEmpty() ? QVariant() : QVariant(name),
            department == QStringLiteral("gyerek") ? QVariant(1) : QVariant(),
            department == QStringLiteral("felnőtt") ? QVariant(1) : QVariant() });
}

// Clears keskod only for a reader left with no loans; `keskod <> 0` leaves rows already at zero
// untouched.
void Desk::resetReminderWhenDone(const QVariantMap& reader)
{
    const QString barcode = text(reader, "vonalkod");
    if (barcode.isEmpty())
        return;
    if (db_.scalar(QStringLiteral("select count(*) from kolcson where olvkod = ?"), { barcode }).toInt() > 0)
        return;
    db_.exec(QStringLiteral("update olvaso set keskod = 0 where vonalkod = ? and keskod <> 0"), { barcode });
}

// Lines of the receipt. Every line built from data is cut to 90 characters, the author to 30 and
// the title to 40, so a long name never widens the printout.
QStringList receiptLines(const QVariantMap& reader, const QString& address, const QList<QVariantMap>& loans)
{
    QStringList lines;
    lines << QStringLiteral(" ");
    lines << (QStringLiteral("   ") + text(reader, "nev") + QStringLiteral("   Vonalkód: ") + text(reader, "vonalkod"))
                 .left(90);
    QString home = QStringLiteral("   Lakcím: ") + address;
    if (!text(reader, "tel").isEmpty())
        home += QStringLiteral("  Tel.:") + text(reader, "tel");
    lines << home.left(90);
    lines << QStringLiteral(" ");
    lines << QStringLiteral("               IGAZOLÓ SZELVÉNY, AZ OLVASÓNÁL LÉVŐ DOKUMENTUMOK LISTÁJA");
    lines << QStringLiteral("   ") + QString(81, QLatin1Char('='));
    for (const QVariantMap& loan : loans) {
        QString line = QStringLiteral("   ");
        if (!text(loan, "szerzo").isEmpty())
            line += text(loan, "szerzo").left(30) + QStringLiteral(": ");
        if (!text(loan, "cim").isEmpty())
            line += text(loan, "cim").left(40) + QStringLiteral("  ");
        // The due date is printed only when it is later than db::datetext::dueSentinel(); a null
        // or earlier date leaves that field out of the line.
        const QDate due = dateOf(loan.value(QStringLiteral("lejardatum")));
        if (due.isValid() && due > db::datetext::dueSentinel())
            line += db::datetext::display(due) + QStringLiteral("  ");
        if (!text(loan, "reszleg").isEmpty())
            line += text(loan, "reszleg") + QStringLiteral("  ");
        lines << line.left(90);
    }
    // The closing rule is the same 81 '=' characters as the opening one, with one leading space
    // instead of three.
    lines << QStringLiteral(" ") + QString(81, QLatin1Char('='));
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("     ");
    lines << QStringLiteral("           ------------------------------");
    lines << QStringLiteral("                   olvasó aláírása");
    return lines;
}

// Explains the loan list's columns and the meaning of the statusz extension counts.
QString legendText()
{
    return QStringLiteral("Státusz jelmagyarázat:\nKölcs D = Kölcsönzés dátuma\nHossz = hosszabbítások száma\n"
                          "0: Kikölcsönözve\n1: Első hosszabbítás\n2: Második hosszabbítás\n"
                          "3: Harmadik hosszabbítás...\nLejár D = lejárat dátuma");
}

// The lines are joined with '\n'; an empty QString gives a blank line between the three sections.
QString helpText()
{
    return QStringList {
        QStringLiteral("A képernyő három részre oszlik:"),
        QStringLiteral("1. Az olvasók adatai: itt válassza ki az olvasót:"),
        QStringLiteral("Keresheti vonalkód, név és nyilvántartási szám szerint, majd nyomja meg a Keresés gombot!"),
        QStringLiteral("A <-- és --> nyilakkal lapozhat közöttük, ha név szerint keresett."),
        QString(),
        QStringLiteral("2. Visszahozatalkor elég a dokumentumot kikeresni. Kölcsönzéshez is ki kell választania a "
                       "kölcsönözni kívánt dokumentumot."),
        QStringLiteral("Ezt vonalkód és leltári szám alapján is megteheti. A dokumentum típusa és a keresési mód "
                       "kiválasztása után nyomja meg a Keresés gombot."),
        QStringLiteral("A helyben olvasók nyilvántartásához előszor válassza ki az olvasót, majd az olvasott "
                       "(hallgatott) dokumentum típusát, adja meg a darab számot."),
        QStringLiteral("Elmenteni A dokumentum adatai rész Mentés gombjával tudja."),
        QString(),
        QStringLiteral("3. A képernyő alsó részén az olvasónál lévő dokumentumok adati látszanak."),
        QStringLiteral("Kölcsönzéshez az olvasó és a dokumentum kiválasztása után nyomja meg a Kölcsönzés gombot."),
        QStringLiteral("Hosszabbításhoz az olvasó és a dokumentum kiválasztása után nyomja meg a Hosszabbítás gombot."),
        QStringLiteral("Visszahatalkor az olvasó és a dokumentum kiválasztása után nyomja meg a Visszahozatal gombot."),
        QStringLiteral("M. V. : Mind visszahoz, azaz az olvasónál lévő összes dokumentum visszavétele."),
        QStringLiteral("M. H. : Mind hosszabbít, azaz az olvasónál lévő összes dokumentum határidejének "
                       "meghosszabbítása."),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zentar::circulation::lending
