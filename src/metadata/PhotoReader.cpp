// Photos: date taken, camera, lens and pixels through Exiv2.
#include <exiv2/exiv2.hpp>

#include <array>
#include <atomic>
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
QString TextOf(const Data& data, const Key& key) {
    const auto it = data.findKey(key);
    if (it == data.end())
        return {};
    return QString::fromStdString(it->toString()).trimmed();
}

// Exiv2 makes a key from its text by searching its tables of tags, which
// costs more than finding the tag in a photo: each EXIF key read here is
// made once.
struct ExifKeys {
    const Exiv2::ExifKey dateTimeOriginal{"Exif.Photo.DateTimeOriginal"};
    const Exiv2::ExifKey dateTimeDigitized{"Exif.Photo.DateTimeDigitized"};
    const Exiv2::ExifKey imageDateTimeOriginal{"Exif.Image.DateTimeOriginal"};
    const Exiv2::ExifKey subSecTimeOriginal{"Exif.Photo.SubSecTimeOriginal"};
    const Exiv2::ExifKey subSecTimeDigitized{"Exif.Photo.SubSecTimeDigitized"};
    const Exiv2::ExifKey make{"Exif.Image.Make"};
    const Exiv2::ExifKey model{"Exif.Image.Model"};
    const Exiv2::ExifKey lensModel{"Exif.Photo.LensModel"};
    const Exiv2::ExifKey canonLensModel{"Exif.Canon.LensModel"};
    const Exiv2::ExifKey pixelXDimension{"Exif.Photo.PixelXDimension"};
    const Exiv2::ExifKey pixelYDimension{"Exif.Photo.PixelYDimension"};
    const Exiv2::ExifKey orientation{"Exif.Image.Orientation"};
};

const ExifKeys& Keys() {
    static const ExifKeys keys;
    return keys;
}

QString ExifText(const Exiv2::ExifData& exif, const Exiv2::ExifKey& key) {
    return TextOf(exif, key);
}
// Most photos hold no XMP or IPTC: no key is made for them.
QString XmpText(const Exiv2::XmpData& xmp, const char* key) {
    return xmp.empty() ? QString() : TextOf(xmp, Exiv2::XmpKey(key));
}
QString IptcText(const Exiv2::IptcData& iptc, const char* key) {
    return iptc.empty() ? QString() : TextOf(iptc, Exiv2::IptcKey(key));
}

// Whether the EXIF holds tags a camera maker's note gave (Exif.CanonCs,
// Exif.NikonLd3, ...): only then can a maker's lens tags be there. Which
// groups are a maker's is itself a search by name, made once per group.
bool HasMakerTags(const Exiv2::ExifData& exif) {
    constexpr int kGroups = 512;
    static std::array<std::atomic<signed char>, kGroups> known{};  // 1 a maker's, -1 not
    for (const Exiv2::Exifdatum& datum : exif) {
        const int group = datum.ifdId();
        if (group < 0 || group >= kGroups) {
            if (Exiv2::ExifTags::isMakerGroup(datum.groupName()))
                return true;
            continue;
        }
        signed char maker = known[group].load(std::memory_order_relaxed);
        if (maker == 0) {
            maker = Exiv2::ExifTags::isMakerGroup(datum.groupName()) ? 1 : -1;
            known[group].store(maker, std::memory_order_relaxed);
        }
        if (maker > 0)
            return true;
    }
    return false;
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
    QString digits = ExifText(exif, Keys().subSecTimeOriginal);
    if (digits.isEmpty())
        digits = ExifText(exif, Keys().subSecTimeDigitized);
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
    for (const Exiv2::ExifKey* key :
         {&Keys().dateTimeOriginal, &Keys().dateTimeDigitized, &Keys().imageDateTimeOriginal})
        if (QDateTime t = ParseCameraTime(ExifText(tags.exif, *key)); t.isValid())
            return t.addMSecs(SubsecondOf(tags.exif));
    for (const char* key : {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated",
                            "Xmp.xmp.CreateDate", "Xmp.exif.DateTimeDigitized"})
        if (QDateTime t = ParseCameraTime(XmpText(tags.xmp, key)); t.isValid())
            return t;
    return IptcTime(tags.iptc);
}

// Make and model: EXIF, else XMP's copy of the same tags (IPTC has none).
QString CameraText(const Tags& tags, const Exiv2::ExifKey& exifKey, const char* xmpKey) {
    const QString text = ExifText(tags.exif, exifKey);
    return text.isEmpty() ? XmpText(tags.xmp, xmpKey) : text;
}

// The lens model the camera wrote, in EXIF or XMP; then the maker's own
// lens name; then the lens type a maker note numbers, as Exiv2 prints it.
QString LensOf(const Tags& tags) {
    QString lens = ExifText(tags.exif, Keys().lensModel);
    for (const char* key : {"Xmp.exifEX.LensModel", "Xmp.aux.Lens"})
        if (lens.isEmpty())
            lens = XmpText(tags.xmp, key);
    // The rest are a maker's tags (Exiv2's lensName tries Exif.Photo.LensModel
    // besides, read above).
    if (lens.isEmpty() && !HasMakerTags(tags.exif))
        return lens;
    if (lens.isEmpty())
        lens = ExifText(tags.exif, Keys().canonLensModel);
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
        width = ExifText(exif, Keys().pixelXDimension).toInt();
        height = ExifText(exif, Keys().pixelYDimension).toInt();
    }
    if (width <= 0 || height <= 0)
        return;
    // Orientations 5 to 8 turn the picture a quarter: it shows the other way round.
    const auto orientation = exif.findKey(Keys().orientation);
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
        record.make = CameraText(tags, Keys().make, "Xmp.tiff.Make");
        record.model = CameraText(tags, Keys().model, "Xmp.tiff.Model");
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
