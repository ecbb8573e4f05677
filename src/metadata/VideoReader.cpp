// Video: creation time, camera and length through libavformat, from the container's
// headers alone (no frame is decoded).
extern "C" {
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <chrono>
#include <initializer_list>
#include <mutex>

#include "AvFormatCalls.h"
#include "MediaParsers.h"

namespace {
// A hostile file may not make us read more than this, nor take longer.
constexpr std::int64_t kReadBudget = 64 << 20;
constexpr auto kTimeLimit = std::chrono::seconds(5);
constexpr int kBufferSize = 64 << 10;
// The containers cameras and phones write; no demuxer that opens other files.
constexpr char kFormats[] = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,asf,mpegts";

struct Reading {
    const ByteSource* source;
    std::int64_t pos = 0;
    std::int64_t read = 0;
    std::chrono::steady_clock::time_point deadline;
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* r = static_cast<Reading*>(opaque);
    if (r->read >= kReadBudget)
        return AVERROR_EOF;
    const std::int64_t got = r->source->ReadAt(r->pos, buffer, size);
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0)
        return AVERROR_EOF;
    r->pos += got;
    r->read += got;
    return int(got);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* r = static_cast<Reading*>(opaque);
    const std::int64_t size = r->source->size;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += r->pos;
            break;
        case SEEK_END:
            offset += size;
            break;
        default:
            return -1;
    }
    if (offset < 0)
        return -1;
    r->pos = offset;
    return offset;
}

int PastDeadline(void* opaque) {
    return std::chrono::steady_clock::now() > static_cast<Reading*>(opaque)->deadline;
}

// Demuxers that would open another file (a playlist, a reference) may not.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The first of `keys` the container or one of its streams gives, in that order.
QString Entry(const AVFormatContext& format, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const AVDictionaryEntry* entry = av_dict_get(format.metadata, key, nullptr, 0);
        for (unsigned i = 0; !entry && i < format.nb_streams; ++i)
            entry = av_dict_get(format.streams[i]->metadata, key, nullptr, 0);
        if (entry && entry->value && *entry->value)
            return QString::fromUtf8(entry->value).trimmed();
    }
    return {};
}

// A container's time as the camera's wall clock. One with a zone ("...Z") is
// shown in local time, as the camera showed it; one without is that already.
QDateTime WallClockOf(const QString& text) {
    const QDateTime zoned = QDateTime::fromString(text, Qt::ISODateWithMs);
    QDateTime wall = ParseCameraTime(text);
    if (zoned.isValid() && zoned.timeSpec() != Qt::LocalTime) {
        const QDateTime local = zoned.toLocalTime();
        wall = WallClock(local.date(), local.time());
    }
    // MP4 writes "no time" as its epoch, 1904.
    if (!wall.isValid() || wall.date().year() < 1971)
        return {};
    return wall;
}

// libavformat gives every container's own date as "creation_time": MP4 and
// QuickTime ("...Z"), Matroska and WebM (DateUTC), AVI (IDIT, no zone). Else
// a date among the tags (AVI's ICRD, MP4's ©day) counts if it has the time.
QDateTime CreationTime(const AVFormatContext& format) {
    const QDateTime made = WallClockOf(Entry(format, {"creation_time"}));
    return made.isValid() ? made : WallClockOf(Entry(format, {"date"}));
}
}  // namespace

void ReadVideo(const ByteSource& source, MediaRecord& record) {
    record.kind = MediaKind::Video;
    const AvFormatCalls* const av = AvFormat();
    if (!av)
        return;
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    Reading reading{&source, 0, 0, std::chrono::steady_clock::now() + kTimeLimit};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    AVIOContext* io =
        buffer ? av->avio_alloc_context(buffer, kBufferSize, 0, &reading, ReadPacket, nullptr, Seek)
               : nullptr;
    AVFormatContext* format = io ? av->avformat_alloc_context() : nullptr;
    if (!format) {
        if (io)
            av_freep(&io->buffer);
        else
            av_free(buffer);
        av->avio_context_free(&io);
        return;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = {PastDeadline, &reading};
    format->io_open = RefuseOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    // On failure avformat_open_input frees the context, though not our IO.
    if (av->avformat_open_input(&format, nullptr, nullptr, &options) == 0) {
        record.taken = CreationTime(*format);
        // QuickTime's user data (©mak, ©mod) and Apple's and Android's keys.
        record.make =
            Entry(*format, {"make", "com.apple.quicktime.make", "com.android.manufacturer"});
        record.model = Entry(*format, {"model", "com.apple.quicktime.model", "com.android.model"});
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            record.durationMs = format->duration / (AV_TIME_BASE / 1000);
        av->avformat_close_input(&format);
    }
    av_dict_free(&options);
    av_freep(&io->buffer);
    av->avio_context_free(&io);
}
