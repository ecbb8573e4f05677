// Photos: date taken, camera, lens and pixels through Exiv2.
#include <exiv2/exiv2.hpp>

#include <mutex>

#include "MediaParsers.h"
#include "PhotoSource.h"

namespace {
void PrepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Warnings about odd files go nowhere: a broken file is an empty record.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // XMP parsing is not thread-safe until the toolkit is set up once.
        Exiv2::XmpParser::initialize();
        // HEIC, HEIF, AVIF and CR3 (ISO base media files) are read only when asked for.
        Exiv2::enableBMFF(true);
    });
}

template <typename Data, typename Key>
QString TextOf(const Data& data, const char* key) {
    const auto it = data.findKey(Key(key));
    if (it == data.end())
        return {};
    return QString::fromStdString(it->toString()).trimmed();
}

QString ExifText(const Exiv2::ExifData& exif, const char* key) {
    return TextOf<Exiv2::ExifData, Exiv2::ExifKey>(exif, key);
}
QString XmpText(const Exiv2::XmpData& xmp, const char* key) {
    return TextOf<Exiv2::XmpData, Exiv2::XmpKey>(xmp, key);
}
QString IptcText(const Exiv2::IptcData& iptc, const char* key) {
    return TextOf<Exiv2::IptcData, Exiv2::IptcKey>(iptc, key);
}

// The tags a photo may keep one thing in, in the order they are believed.
struct Tags {
    const Exiv2::ExifData& exif;
    const Exiv2::XmpData& xmp;
    const Exiv2::IptcData& iptc;
};

// EXIF keeps the fraction of a second apart, as digits after an unwritten
// point: "12" is 120 ms.
int Milliseconds(const QString& digits) {
    int ms = 0, place = 100;
    for (const QChar c : digits) {
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        ms += (c.unicode() - u'0') * place;
        if ((place /= 10) == 0)
            break;
    }
    return ms;
}

int SubsecondOf(const Exiv2::ExifData& exif) {
    QString digits = ExifText(exif, "Exif.Photo.SubSecTimeOriginal");
    if (digits.isEmpty())
        digits = ExifText(exif, "Exif.Photo.SubSecTimeDigitized");
    return Milliseconds(digits);
}

// IPTC keeps the day ("2024-05-01") and the time ("14:30:12+09:00") apart;
// a day without its time is taken at midnight.
QDateTime IptcTime(const Exiv2::IptcData& iptc) {
    const QDate day = QDate::fromString(IptcText(iptc, "Iptc.Application2.DateCreated"),
                                        QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return {};
    const QTime time = QTime::fromString(IptcText(iptc, "Iptc.Application2.TimeCreated").left(8),
                                         QStringLiteral("HH:mm:ss"));
    return WallClock(day, time.isValid() ? time : QTime(0, 0));
}

// The camera's own EXIF first; then XMP, as photo managers and scanners
// write it; then IPTC. The first that gives a date wins.
QDateTime TakenTime(const Tags& tags) {
    // Some cameras write DateTimeOriginal into the first IFD instead of EXIF's own.
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized",
                            "Exif.Image.DateTimeOriginal"})
        if (QDateTime t = ParseCameraTime(ExifText(tags.exif, key)); t.isValid())
            return t.addMSecs(SubsecondOf(tags.exif));
    for (const char* key : {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated",
                            "Xmp.xmp.CreateDate", "Xmp.exif.DateTimeDigitized"})
        if (QDateTime t = ParseCameraTime(XmpText(tags.xmp, key)); t.isValid())
            return t;
    return IptcTime(tags.iptc);
}

// Make and model: EXIF, else XMP's copy of the same tags (IPTC has none).
QString CameraText(const Tags& tags, const char* exifKey, const char* xmpKey) {
    const QString text = ExifText(tags.exif, exifKey);
    return text.isEmpty() ? XmpText(tags.xmp, xmpKey) : text;
}

// The lens model the camera wrote, in EXIF or XMP; then the maker's own
// lens name; then the lens type a maker note numbers, as Exiv2 prints it.
QString LensOf(const Tags& tags) {
    QString lens = ExifText(tags.exif, "Exif.Photo.LensModel");
    for (const char* key : {"Xmp.exifEX.LensModel", "Xmp.aux.Lens"})
        if (lens.isEmpty())
            lens = XmpText(tags.xmp, key);
    if (lens.isEmpty())
        lens = ExifText(tags.exif, "Exif.Canon.LensModel");
    if (lens.isEmpty()) {
        const auto it = Exiv2::lensName(tags.exif);
        if (it != tags.exif.end())
            lens = QString::fromStdString(it->print(&tags.exif)).trimmed();
    }
    // Maker notes print an unknown lens as its number in parentheses, or as "n/a".
    if ((lens.startsWith(u'(') && lens.endsWith(u')')) ||
        lens.compare(u"n/a", Qt::CaseInsensitive) == 0)
        lens.clear();
    return lens;
}

void ReadPixels(Exiv2::Image& image, const Exiv2::ExifData& exif, MediaRecord& record) {
    int width = image.pixelWidth(), height = image.pixelHeight();
    if (width <= 0 || height <= 0) {
        width = ExifText(exif, "Exif.Photo.PixelXDimension").toInt();
        height = ExifText(exif, "Exif.Photo.PixelYDimension").toInt();
    }
    if (width <= 0 || height <= 0)
        return;
    // Orientations 5 to 8 turn the picture a quarter: it shows the other way round.
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->count() > 0) {
        const long turn = orientation->toLong();
        if (turn >= 5 && turn <= 8)
            std::swap(width, height);
    }
    record.width = width;
    record.height = height;
}
}  // namespace

void ReadPhoto(const ByteSource& source, MediaRecord& record) {
    record.kind = MediaKind::Photo;
    if (source.size <= 0 || source.size > std::numeric_limits<long>::max())
        return;
    PrepareExiv2();
    try {
        // Read, never mapped: a file cut short while read is an error, not SIGBUS.
        auto image = Exiv2::ImageFactory::open(PhotoSource(source));
        if (!image.get())
            return;
        try {
            image->readMetadata();
        } catch (...) {
            // An ISO base media file (CR3, HEIC) keeps its tags in boxes ahead
            // of the pictures; one stripped of its pictures, or with a box Exiv2
            // cannot follow after them, is named by the tags read before. Any
            // other file that fails is as broken as it looks: no record.
            if (image->imageType() != Exiv2::ImageType::bmff)
                return;
        }
        // A sidecar's EXIF is only Exiv2's copy of its XMP, with the zones
        // turned: its XMP is read as written.
        const Exiv2::ExifData none;
        const bool sidecar = image->imageType() == Exiv2::ImageType::xmp;
        const Tags tags{sidecar ? none : image->exifData(), image->xmpData(), image->iptcData()};
        record.taken = TakenTime(tags);
        record.make = CameraText(tags, "Exif.Image.Make", "Xmp.tiff.Make");
        record.model = CameraText(tags, "Exif.Image.Model", "Xmp.tiff.Model");
        record.lens = LensOf(tags);
        ReadPixels(*image, tags.exif, record);
    } catch (...) {
        // Exiv2 throws on anything it cannot follow; what was read so far stays
        // (a file found cut short is emptied by the caller all the same).
    }
}

QDateTime ParseCameraTime(QStringView text) {
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    // Date and time apart: a wall-clock time has no zone, nor gaps of one.
    const QString date = text.left(10).toString();
    QDate day = QDate::fromString(date, QStringLiteral("yyyy:MM:dd"));
    if (!day.isValid())
        day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    QTime time = QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return {};
    // XMP may write a fraction of a second: "14:30:12.12".
    if (text.size() > 20 && (text[19] == u'.' || text[19] == u','))
        time = time.addMSecs(Milliseconds(text.mid(20).toString()));
    return WallClock(day, time);
}
