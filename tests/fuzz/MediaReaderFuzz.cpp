// What files hold, over any bytes: the first byte chooses the parser (photo
// formats, audio formats, video containers), the rest is the file. Nothing
// may crash, hang or read without bound; what comes back is a small record.
#include <QByteArrayView>
#include <QString>
#include <iterator>

#include "FuzzCheck.h"
#include "MediaReader.h"

namespace {
const char16_t* const kExtensions[] = {u"jpg", u"tif", u"png", u"webp", u"heic", u"cr2", u"cr3",
                                       u"nef", u"raf", u"xmp", u"mp3",  u"flac", u"ogg", u"opus",
                                       u"m4a", u"wav", u"mp4", u"mkv",  u"avi",  u"mts"};
}  // namespace

FUZZ_TARGET(FuzzMediaReader) {
    if (size < 1)
        return 0;
    const QString extension = QString::fromUtf16(kExtensions[data[0] % std::size(kExtensions)]);
    const MediaKind kind = MediaKindOf(QStringLiteral("x.") + extension);
    FUZZ_CHECK(kind != MediaKind::None);
    const MediaRecord record = ReadMediaBytes(
        kind, extension,
        QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    FUZZ_CHECK(record.kind == kind);
    FUZZ_CHECK(record.width >= 0 && record.height >= 0 && record.durationMs >= 0);
    FUZZ_CHECK(record.make.size() < (1 << 20) && record.artist.size() < (1 << 20));
    return 0;
}
