/*
 * Builds complete ISO 2709 records from tag and text pairs for the tests: field() swaps "$" for
 * the subfield delimiter, and record() writes one 12-byte directory entry per terminated field,
 * then a 24-byte leader whose lengths it computes.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// Builds ISO 2709 records for tests: fields are written with "$" for the subfield delimiter,
// e.g. {"245", "10$aCím :$balcím"}; control fields without indicators: {"001", "123"}.
namespace zentar::test::marc {

inline QByteArray field(const QByteArray& text)
{
    QByteArray out = text;
    out.replace('$', '\x1F');
    return out;
}

inline QByteArray record(
    const QList<std::pair<QByteArray, QByteArray>>& fields, char leader9 = ' ', const QByteArray& entryMap = "4500")
{
    QByteArray directory;
    QByteArray data;
    for (const auto& [tag, text] : fields) {
        const QByteArray content = field(text) + '\x1E';
        directory += tag + QByteArray::number(content.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += content;
    }
    directory += '\x1E';
    const int base = 24 + directory.size();
    const int length = base + data.size() + 1;
    // For {"001","123"} the directory is 13 bytes and the data 4 bytes, so base is 37 and length
    // is 42; leader9 lands at index 9.
    QByteArray leader = QByteArray::number(length).rightJustified(5, '0') + "nam " + leader9 + "22"
        + QByteArray::number(base).rightJustified(5, '0') + "   " + entryMap;
    return leader + directory + data + '\x1D';
}

} // namespace zentar::test::marc
