// The text reader and the line splitter: any bytes give lines that are
// trimmed, non-empty and free of NUL and byte-order marks.
#include <QByteArray>

#include "FuzzCheck.h"
#include "TextFormat.h"

FUZZ_TARGET(FuzzTextReader) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = DecodeTextFile(bytes);
    FUZZ_CHECK(!text.contains(QChar(0)));
    if (size <= 2)
        FUZZ_CHECK(text.isEmpty());
    for (const QString& line : NonEmptyLines(text)) {
        FUZZ_CHECK(!line.isEmpty());
        FUZZ_CHECK(line == line.trimmed());
        FUZZ_CHECK(!line.contains(QChar(0xfeff)));
        FUZZ_CHECK(!line.contains(u'\n'));
    }
    // What the program writes, it reads back.
    FUZZ_CHECK(DecodeTextFile(EncodeTextFile(text)) == text || text.size() == 0);
    return 0;
}
