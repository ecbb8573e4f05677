// Audio: tags and length through TagLib.
#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tiostream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <memory>

#include "MediaParsers.h"

namespace {
QString Text(const TagLib::String& s) {
    return QString::fromStdString(s.to8Bit(true)).trimmed();
}

std::unique_ptr<TagLib::File> OpenAs(TagLib::IOStream& stream, QStringView ext) {
    using namespace TagLib;
    ID3v2::FrameFactory* frames = ID3v2::FrameFactory::instance();
    if (ext == u"mp3")
        return std::make_unique<MPEG::File>(&stream, frames, true);
    if (ext == u"flac")
        return std::make_unique<FLAC::File>(&stream, frames, true);
    if (ext == u"ogg" || ext == u"oga")
        return std::make_unique<Ogg::Vorbis::File>(&stream, true);
    if (ext == u"opus")
        return std::make_unique<Ogg::Opus::File>(&stream, true);
    if (ext == u"m4a")
        return std::make_unique<MP4::File>(&stream, true);
    if (ext == u"wav")
        return std::make_unique<RIFF::WAV::File>(&stream, true);
    if (ext == u"aif" || ext == u"aiff")
        return std::make_unique<RIFF::AIFF::File>(&stream, true);
    return nullptr;
}

// TagLib's stream over a ByteSource: reads only, and refuses every write.
class SourceStream : public TagLib::IOStream {
  public:
    explicit SourceStream(const ByteSource& source) : m_source(source) {}
    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override {
        const std::int64_t want = std::min<std::int64_t>(
            std::int64_t(length), std::max<std::int64_t>(0, m_source.size - m_pos));
        TagLib::ByteVector block(static_cast<unsigned int>(want), '\0');
        const std::int64_t got = want > 0 ? m_source.ReadAt(m_pos, block.data(), want) : 0;
        block.resize(static_cast<unsigned int>(std::max<std::int64_t>(got, 0)));
        m_pos += block.size();
        return block;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p = Beginning) override {
        const std::int64_t base = p == Beginning ? 0 : p == Current ? m_pos : m_source.size;
        m_pos = std::max<std::int64_t>(0, base + offset);
    }
    void clear() override {}
    long tell() const override { return long(m_pos); }
    long length() override { return long(m_source.size); }
    void truncate(long) override {}

  private:
    const ByteSource& m_source;
    std::int64_t m_pos = 0;
};
}  // namespace

void ReadAudio(TagLib::IOStream& stream, QStringView extension, MediaRecord& record) {
    record.kind = MediaKind::Audio;
    try {
        const std::unique_ptr<TagLib::File> file = OpenAs(stream, extension);
        if (!file || !file->isValid())
            return;
        if (const TagLib::Tag* tag = file->tag()) {
            record.artist = Text(tag->artist());
            record.album = Text(tag->album());
            record.title = Text(tag->title());
            record.genre = Text(tag->genre());
            record.track = int(std::min(tag->track(), 9999u));
            record.year = int(std::min(tag->year(), 9999u));
        }
        if (const TagLib::AudioProperties* props = file->audioProperties())
            record.durationMs = std::max(0, props->lengthInMilliseconds());
    } catch (...) {
        // TagLib reports by return values; this only guards the allocations.
    }
}

void ReadAudio(const ByteSource& source, QStringView extension, MediaRecord& record) {
    SourceStream stream(source);
    ReadAudio(stream, extension, record);
}
