#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>

// Small media files made through the libraries themselves, for tests and
// benchmarks: no sample file comes from elsewhere.

struct PhotoTags {
    QString taken;  // "2024:05:01 14:30:12"; empty: none written
    QString make;
    QString model;
    int orientation = 0;  // 0: none written
};
// A JPEG of width x height pixels (QImage) with these EXIF tags (Exiv2).
void WriteJpeg(const QString& path, const PhotoTags& tags, int width = 8, int height = 6);
// The same EXIF written into a file that already holds an image Exiv2 knows.
void WriteExif(const QString& path, const PhotoTags& tags);
// Fractions of a second added to a photo: EXIF SubSecTimeOriginal and
// SubSecTimeDigitized ("12"), and an XMP date taken ("2024-05-01T14:30:12.120");
// an empty text is not written.
void WriteSubseconds(const QString& path, const QString& original, const QString& digitized = {},
                     const QString& xmpTaken = {});
// Any of Exiv2's tags, each written where its key says ("Exif.Image.Make",
// "Xmp.photoshop.DateCreated", "Iptc.Application2.TimeCreated"), into a
// file that already holds an image Exiv2 knows.
void WriteTags(const QString& path,
               std::initializer_list<std::pair<const char*, const char*>> tags);
// An XMP sidecar (.xmp) holding only these XMP tags.
void WriteSidecar(const QString& path,
                  std::initializer_list<std::pair<const char*, const char*>> tags);
// A PNG without any metadata, like a screenshot.
void WritePng(const QString& path, int width = 8, int height = 6);

struct AudioTags {
    QString artist;
    QString title;
    QString album;
    QString genre;
    int track = 0;
    int year = 0;
};
// About `seconds` of silent MPEG-1 Layer III frames with an ID3v2 tag (TagLib).
void WriteMp3(const QString& path, const AudioTags& tags, int seconds = 2);
// A FLAC stream of `seconds` (its STREAMINFO, no frames) with a Vorbis comment (TagLib).
void WriteFlac(const QString& path, const AudioTags& tags, int seconds = 3);

// Bytes of the untagged streams, for broken variants.
QByteArray SilentMp3Frames(int frames);
QByteArray BareFlac(int seconds);
