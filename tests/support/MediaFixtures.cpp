#include "MediaFixtures.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/xiphcomment.h>
#include <QFile>
#include <QImage>
#include <exiv2/exiv2.hpp>

#include <stdexcept>
#include <string_view>

namespace {
TagLib::String T(const QString& s) {
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

void SetTags(TagLib::Tag& tag, const AudioTags& tags) {
    tag.setArtist(T(tags.artist));
    tag.setTitle(T(tags.title));
    tag.setAlbum(T(tags.album));
    tag.setGenre(T(tags.genre));
    tag.setTrack(unsigned(tags.track));
    tag.setYear(unsigned(tags.year));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void AppendSegment(QByteArray& out, unsigned char marker, const QByteArray& body) {
    const int length = int(body.size()) + 2;
    out.append(char(0xFF)).append(char(marker));
    out.append(char(length >> 8)).append(char(length & 0xFF));
    out.append(body);
}

// A flat grey baseline JPEG of the given size, written byte by byte: the
// Windows Qt carries no JPEG encoder, and the tags are all that is read.
// Every 8x8 block is a zero DC difference and an end of block, one 1-bit
// code each from one-symbol Huffman tables.
QByteArray FlatGreyJpeg(int width, int height) {
    QByteArray jpeg("\xFF\xD8", 2);
    AppendSegment(jpeg, 0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    AppendSegment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    QByteArray frame;
    frame.append(char(8)).append(char(height >> 8)).append(char(height & 0xFF));
    frame.append(char(width >> 8)).append(char(width & 0xFF));
    frame.append(QByteArray("\x01\x01\x11\0", 4));
    AppendSegment(jpeg, 0xC0, frame);
    QByteArray oneCodeOfLengthOne(16, '\0');
    oneCodeOfLengthOne[0] = 1;
    AppendSegment(jpeg, 0xC4, QByteArray(1, '\x00') + oneCodeOfLengthOne + QByteArray(1, '\0'));
    AppendSegment(jpeg, 0xC4, QByteArray(1, '\x10') + oneCodeOfLengthOne + QByteArray(1, '\0'));
    AppendSegment(jpeg, 0xDA, QByteArray("\x01\x01\0\0\x3F\0", 6));
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    const int bits = 2 * blocks;
    QByteArray scan(bits / 8, '\0');
    if (bits % 8)
        scan.append(char(0xFF >> (bits % 8)));  // the last byte's spare bits are ones
    jpeg.append(scan).append("\xFF\xD9", 2);
    return jpeg;
}
}  // namespace

void WriteExif(const QString& path, const PhotoTags& tags) {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    if (!tags.taken.isEmpty())
        exif["Exif.Photo.DateTimeOriginal"] = tags.taken.toStdString();
    if (!tags.make.isEmpty())
        exif["Exif.Image.Make"] = tags.make.toStdString();
    if (!tags.model.isEmpty())
        exif["Exif.Image.Model"] = tags.model.toStdString();
    if (tags.orientation)
        exif["Exif.Image.Orientation"] = std::uint16_t(tags.orientation);
    image->setExifData(exif);
    image->writeMetadata();
}

void WriteTags(const QString& path,
               std::initializer_list<std::pair<const char*, const char*>> tags) {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    Exiv2::XmpData xmp = image->xmpData();
    Exiv2::IptcData iptc = image->iptcData();
    for (const auto& [key, value] : tags) {
        const std::string_view k(key);
        if (k.starts_with("Exif."))
            exif[key] = value;
        else if (k.starts_with("Xmp."))
            xmp[key] = value;
        else
            iptc[key] = value;
    }
    image->setExifData(exif);
    image->setXmpData(xmp);
    image->setIptcData(iptc);
    image->writeMetadata();
}

void WriteSidecar(const QString& path,
                  std::initializer_list<std::pair<const char*, const char*>> tags) {
    auto sidecar =
        Exiv2::ImageFactory::create(Exiv2::ImageType::xmp, QFile::encodeName(path).toStdString());
    Exiv2::XmpData xmp;
    for (const auto& [key, value] : tags)
        xmp[key] = value;
    sidecar->setXmpData(xmp);
    sidecar->writeMetadata();
}

void WriteSubseconds(const QString& path, const QString& original, const QString& digitized,
                     const QString& xmpTaken) {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    if (!original.isEmpty())
        exif["Exif.Photo.SubSecTimeOriginal"] = original.toStdString();
    if (!digitized.isEmpty())
        exif["Exif.Photo.SubSecTimeDigitized"] = digitized.toStdString();
    image->setExifData(exif);
    if (!xmpTaken.isEmpty()) {
        Exiv2::XmpData xmp = image->xmpData();
        xmp["Xmp.exif.DateTimeOriginal"] = xmpTaken.toStdString();
        image->setXmpData(xmp);
    }
    image->writeMetadata();
}

void WriteJpeg(const QString& path, const PhotoTags& tags, int width, int height) {
    WriteBytes(path, FlatGreyJpeg(width, height));
    WriteExif(path, tags);
}

void WritePng(const QString& path, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    if (!picture.save(path, "PNG"))
        throw std::runtime_error("cannot save " + path.toStdString());
}

QByteArray SilentMp3Frames(int frames) {
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no CRC, no padding: 417 bytes a
    // frame of 1152 samples; all-zero side information decodes as silence.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(frames);
}

void WriteMp3(const QString& path, const AudioTags& tags, int seconds) {
    WriteBytes(path, SilentMp3Frames(seconds * 44100 / 1152 + 1));
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    SetTags(*file.ID3v2Tag(true), tags);
    if (!file.save(TagLib::MPEG::File::ID3v2))
        throw std::runtime_error("cannot tag " + path.toStdString());
}

QByteArray BareFlac(int seconds) {
    QByteArray bytes("fLaC");
    // The last metadata block (0x80), STREAMINFO (type 0), 34 bytes long.
    bytes.append(char(0x80)).append(char(0)).append(char(0)).append(char(34));
    auto put = [&](std::uint64_t value, int byteCount) {
        for (int i = byteCount - 1; i >= 0; --i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    put(4096, 2);  // smallest block
    put(4096, 2);  // largest block
    put(0, 3);     // smallest frame: unknown
    put(0, 3);     // largest frame: unknown
    const std::uint64_t samples = std::uint64_t(seconds) * 44100;
    // 20 bits of rate, 3 of channels - 1, 5 of bits per sample - 1, 36 of samples.
    put((std::uint64_t(44100) << 44) | (std::uint64_t(1) << 41) | (std::uint64_t(15) << 36) |
            samples,
        8);
    bytes.append(QByteArray(16, '\0'));  // MD5 of the audio: unknown
    return bytes;
}

void WriteFlac(const QString& path, const AudioTags& tags, int seconds) {
    WriteBytes(path, BareFlac(seconds));
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    SetTags(*file.xiphComment(true), tags);
    if (!file.save())
        throw std::runtime_error("cannot tag " + path.toStdString());
}
