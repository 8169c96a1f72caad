#pragma once

#include "db/Connection.h"
#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zentar::ill {

// The two registers: documents lent to another library for its reader, and documents requested
// from another library for one of our readers. Both are numbered within their year.
inline const QString LendingTable = QStringLiteral("kvkozi1");
inline const QString RequestTable = QStringLiteral("kvkozi2");

// The columns each register writes, in order.
QStringList lendingColumns();
QStringList requestColumns();

// Document types offered by each register (other texts may be typed).
QStringList lendingDocumentTypes();
QStringList requestDocumentTypes();
// The forms of delivery; the lending register stores the text, the request register its position.
QStringList deliveryForms();
// The form stored as a position ("0".."2") as its text; any other value as it is.
QString deliveryFormName(const QString& position);

// The stored values of the yes/no columns (teljesitve, vissza, megjott, vissza2).
inline const QString Yes = QStringLiteral("True");
inline const QString No = QStringLiteral("False");

// The year of an entry made today: "2024".
QString yearOf(const QDate& date);

// The next running number of `year` in a register: the highest plus one, 1 for the first entry.
int nextNumber(db::Connection& db, const QString& table, const QString& year);

// Deletes every entry of a register from before `currentYear` − 3 (2010 and earlier in 2014),
// in one transaction: all go or none. Returns how many went.
int deleteOlderThanThreeYears(db::Connection& db, const QString& table, int currentYear);

// The partner libraries' codes (table kvtarkod), empty codes left out.
QStringList partnerLibraries(db::Connection& db);

// Author and main title of the catalogue record whose copy carries `barcode`.
struct Book {
    QString author;
    QString title;
};
std::optional<Book> bookByBarcode(db::Connection& db, const QString& barcode);

// The details of our reader with the card `barcode`.
struct Reader {
    QString name;
    QString town;
    QString street;
    QString phone;
    QString email;
    // "town, street" (the town alone when there is no street).
    QString address() const;
};
std::optional<Reader> readerByBarcode(db::Connection& db, const QString& barcode);

// The reader's loan date and the date the reader brought the document back. Finding the reader
// fills the loan date with today when it is empty; the return date is filled with today only by
// a later search, once the loan date was already there, so a document is never marked brought
// back on the day it is lent.
struct ReaderDates {
    QString loan;
    QString returned;
};
ReaderDates datesAfterReaderFound(const ReaderDates& dates, const QDate& today);

// ---------------------------------------------------------------------------------------------
// Monthly statistics.

QStringList monthNames(); // "Január" .. "December"

// A month as the date texts the registers compare with: from "2024.09.01" up to, not including,
// "2024.10.01" (December runs to January 1 of the next year).
struct Period {
    QString from;
    QString until;
};
Period monthPeriod(int year, int month);

// The month the statistics open at: the previous one (December of last year in January).
struct YearMonth {
    int year;
    int month;
};
YearMonth previousMonth(const QDate& today);

// The statements of the two month lists (bound to the period's texts).
QString lendingMonthStatement();
QString requestMonthStatement();

// An amount typed as text ("1500", "1 500 Ft", "1500,50"): its number; nothing when it has none.
std::optional<double> amountOf(const QString& text);

// The printed statistics: both month lists with their lines, the count of each document type
// and the sum of the amounts.
platform::report::Document statisticsReport(const QString& periodCaption, const QList<QVariantMap>& lent,
    const QList<QVariantMap>& requested, const QString& today);

// ---------------------------------------------------------------------------------------------
// The notice to a reader that the requested document has arrived.

struct ArrivalNotice {
    QString to; // the reader's e-mail address
    QString subject;
    QString body;
};
ArrivalNotice arrivalNotice(
    const Reader& reader, const QString& author, const QString& title, const QString& libraryName);

} // namespace zentar::ill
