// Every pure name operation on random names and parameters: no crash, the
// extension stays where the operation keeps it, the length stays bounded.
#include <QString>

#include "FuzzCheck.h"
#include "NameOps.h"
#include "NumberInput.h"

namespace {
// Reads the fuzz bytes in order; once they run out every read gives 0, so any input length still
// yields a full set of parameters.
struct Input {
    const unsigned char* data;
    size_t size;
    size_t at = 0;
    unsigned Byte() { return at < size ? data[at++] : 0; }
    QString Text(size_t most) {
        QString text;
        // Gives a length from 0 to most; for most 6, byte 20 gives 20 % 7 = 6.
        const size_t length = Byte() % (most + 1);
        static const char16_t kAlphabet[] = u"ab.-_ (){}0123456789/가나AZ\x00e9";
        for (size_t i = 0; i < length; ++i) {
            const unsigned b = Byte();
            // sizeof kAlphabet / 2 - 1 counts the char16_t characters without the closing NUL;
            // bytes 200 to 255 instead give U+00E8 to U+011F.
            text.append(b < 200 ? QChar(kAlphabet[b % (sizeof kAlphabet / 2 - 1)])
                                : QChar(0x20 + b));
        }
        return text;
    }
};

// A planned name may hold a '/' the user typed; the name is then no file name
// and what counts as its extension may move once characters around it go.
void CheckKeepsExtension(const QString& before, const QString& after, bool isFolder) {
    if (before.contains(u'/'))
        return;
    FUZZ_CHECK(SplitName(after, isFolder).extension == SplitName(before, isFolder).extension);
}
}  // namespace

FUZZ_TARGET(FuzzTransforms) {
    Input in{data, size};
    // The low bit of the first byte picks folder or file, so both kinds get fuzzed.
    const bool isFolder = in.Byte() & 1;
    const QString name = in.Text(40);
    const QString a = in.Text(6), b = in.Text(6);
    const NameParts parts = SplitName(name, isFolder);
    // Splitting must lose nothing: stem and extension joined give back the name.
    FUZZ_CHECK(parts.stem + parts.extension == name);
    if (isFolder)
        FUZZ_CHECK(parts.extension.isEmpty());

    // The same short texts serve as range numbers here, as enclosing characters and as inserted
    // text below.
    const int from = ReadNumber(a), upto = ReadNumber(b);
    const bool fromEnd = in.Byte() & 1;
    // DeleteRange runs only when CheckDeleteRange returns false for these parameters.
    if (!CheckDeleteRange(from, upto, fromEnd)) {
        const QString stem = DeleteRange(parts.stem, from, upto, fromEnd);
        FUZZ_CHECK(stem.size() <= parts.stem.size());
        CheckKeepsExtension(name, stem + parts.extension, isFolder);
    }
    // Indexing a[0] and b[0] needs both texts non-empty.
    if (!a.isEmpty() && !b.isEmpty()) {
        const QString stem = DeleteEnclosed(parts.stem, a[0], b[0]);
        FUZZ_CHECK(stem.size() <= parts.stem.size());
        CheckKeepsExtension(name, stem + parts.extension, isFolder);
    }
    const QString digits = KeepDigits(parts.stem);
    CheckKeepsExtension(name, digits + parts.extension, isFolder);
    // Width runs from 0 to kMaxWidth; 0 skips padding and the number test.
    const int width = static_cast<int>(in.Byte() % (kMaxWidth + 1));
    if (width > 0) {
        const QString padded = PadDigits(parts.stem, width, in.Byte() & 1);
        FUZZ_CHECK(padded.size() <=
                   std::max<qsizetype>(parts.stem.size(), parts.stem.size() + width));
        CheckKeepsExtension(name, padded + parts.extension, isFolder);
        // The multiplier spreads bytes up to 255 × 1000003 = 255000765, so long numbers get tested
        // as well as short ones.
        const QString number = NumberText(in.Byte() * 1000003LL, width);
        FUZZ_CHECK(number.size() >= width && number.size() <= std::max(width, 20));
    }
    const QString inserted = InsertBeforeExtension(name, a, isFolder);
    // Insertion adds exactly the inserted text and never drops a character of the name.
    FUZZ_CHECK(inserted.size() == name.size() + a.size());
    // Replacing the empty string must leave the name as it is.
    FUZZ_CHECK(ReplaceAll(name, QString(), b) == name);
    if (const std::optional<QString> ext = TypedExtension(a)) {
        FUZZ_CHECK(ext->startsWith(u'.'));
        FUZZ_CHECK(ChangeExtension(name, *ext, isFolder) == parts.stem + *ext);
    }
    FUZZ_CHECK(ShortenPath(name).size() <= 38);
    return 0;
}
