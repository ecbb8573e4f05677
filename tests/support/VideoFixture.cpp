#include "VideoFixture.h"

#include <QFile>
#include <stdexcept>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

void WriteVideo(const QString& path, const char* creationTime, int seconds) {
    WriteVideo(path, {{"creation_time", creationTime}}, seconds);
}

void WriteVideo(const QString& path, VideoTags metadata, int seconds, VideoTags muxerOptions) {
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, file.constData()) < 0)
        throw std::runtime_error("no muxer for " + path.toStdString());
    AVStream* stream = avformat_new_stream(out, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    // WebM holds only VP8, VP9 and AV1; the frames are never decoded either way.
    stream->codecpar->codec_id = path.endsWith(u".webm") ? AV_CODEC_ID_VP8 : AV_CODEC_ID_MJPEG;
    stream->codecpar->width = 16;
    stream->codecpar->height = 16;
    stream->time_base = {1, 10};
    for (const auto& [key, value] : metadata)
        av_dict_set(&out->metadata, key, value, 0);
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : muxerOptions)
        av_dict_set(&options, key, value, 0);
    const bool written = avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) >= 0 &&
                         avformat_write_header(out, &options) >= 0;
    av_dict_free(&options);
    if (!written)
        throw std::runtime_error("cannot write " + path.toStdString());
    for (int i = 0; i < seconds * 10; ++i) {
        AVPacket* packet = av_packet_alloc();
        av_new_packet(packet, 64);
        packet->stream_index = stream->index;
        packet->pts = packet->dts = av_rescale_q(i, {1, 10}, stream->time_base);
        packet->duration = av_rescale_q(1, {1, 10}, stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        av_interleaved_write_frame(out, packet);
        av_packet_free(&packet);
    }
    av_write_trailer(out);
    avio_closep(&out->pb);
    avformat_free_context(out);
}
