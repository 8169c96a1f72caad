// libFuzzer target for the MARC reader and the character conversion: any bytes are read as a
// file of records, every record is laid over an empty book record, and the bytes are also
// decoded as MARC-8 and UTF-8 text. Built and run by scripts/marc-fuzz.sh.
#include "catalogue/HunmarcImport.h"
#include "catalogue/MarcReader.h"
#include "catalogue/MarcText.h"

#include <cstddef>
#include <cstdint>

using namespace zentar::catalogue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const marc::ReadResult read = marc::readRecords(bytes);
    for (const marc::Record& record : read.records) {
        hunmarc::Values values;
        hunmarc::apply(record, values);
        hunmarc::summarize(record);
    }
    read.skippedLines();
    read.notHunmarc();
    marc::fromMarc8(bytes);
    marc::fromUtf8(bytes);
    marc::isValidUtf8(bytes);
    return 0;
}
