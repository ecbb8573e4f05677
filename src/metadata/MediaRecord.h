#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// What kind of file a name's extension says it is; only these are opened.
enum class MediaKind : std::uint8_t { None, Photo, Audio, Video };

// What one file holds, as far as naming wants it. Every field may be
// missing: an empty text, a zero number, an invalid date.
struct MediaRecord {
    MediaKind kind = MediaKind::None;
    // When the picture was taken or the video made, as the camera's clock
    // showed it (no time zone: a wall-clock time kept in a UTC QDateTime).
    QDateTime taken;
    // Photos; make and model of videos too, where the container keeps them.
    QString make;
    QString model;
    QString lens;
    int width = 0;  // pixels as the picture is shown, after its orientation
    int height = 0;
    // Audio.
    QString artist;
    QString album;
    QString title;
    QString genre;
    int track = 0;
    int year = 0;
    // Audio and video.
    std::int64_t durationMs = 0;
};

// A wall-clock date and time kept without a zone, as MediaRecord::taken holds it.
inline QDateTime WallClock(QDate date, QTime time) {
    return QDateTime(date, time, Qt::UTC);
}
