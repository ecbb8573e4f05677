#include "MediaReader.h"

#include <algorithm>
#include <cstring>

#include "MediaParsers.h"
#include "ReadOnlyFile.h"

namespace {
// Larger files are not photos a camera makes; they are passed over unread.
constexpr std::int64_t kPhotoLimit = std::int64_t(1) << 30;

struct KindOfExtension {
    const char16_t* extension;
    MediaKind kind;
};
constexpr KindOfExtension kKinds[] = {
    {u"jpg", MediaKind::Photo},  {u"jpeg", MediaKind::Photo}, {u"jpe", MediaKind::Photo},
    {u"tif", MediaKind::Photo},  {u"tiff", MediaKind::Photo}, {u"png", MediaKind::Photo},
    {u"webp", MediaKind::Photo}, {u"heic", MediaKind::Photo}, {u"heif", MediaKind::Photo},
    {u"hif", MediaKind::Photo},  {u"avif", MediaKind::Photo}, {u"xmp", MediaKind::Photo},
    {u"dng", MediaKind::Photo},  {u"cr2", MediaKind::Photo},  {u"cr3", MediaKind::Photo},
    {u"crw", MediaKind::Photo},  {u"nef", MediaKind::Photo},  {u"nrw", MediaKind::Photo},
    {u"arw", MediaKind::Photo},  {u"srw", MediaKind::Photo},  {u"sr2", MediaKind::Photo},
    {u"orf", MediaKind::Photo},  {u"rw2", MediaKind::Photo},  {u"raf", MediaKind::Photo},
    {u"pef", MediaKind::Photo},  {u"mrw", MediaKind::Photo},  {u"3fr", MediaKind::Photo},
    {u"erf", MediaKind::Photo},  {u"mp3", MediaKind::Audio},  {u"flac", MediaKind::Audio},
    {u"ogg", MediaKind::Audio},  {u"oga", MediaKind::Audio},  {u"opus", MediaKind::Audio},
    {u"m4a", MediaKind::Audio},  {u"wav", MediaKind::Audio},  {u"aif", MediaKind::Audio},
    {u"aiff", MediaKind::Audio}, {u"mp4", MediaKind::Video},  {u"m4v", MediaKind::Video},
    {u"mov", MediaKind::Video},  {u"3gp", MediaKind::Video},  {u"mkv", MediaKind::Video},
    {u"webm", MediaKind::Video}, {u"avi", MediaKind::Video},  {u"wmv", MediaKind::Video},
    {u"mts", MediaKind::Video},  {u"m2ts", MediaKind::Video},
};

QString LowerExtension(QStringView fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= slash + 1 || fileName.size() - dot > 6)  // none, a dot file, or no extension of ours
        return {};
    return fileName.mid(dot + 1).toString().toLower();
}

MediaKind KindOfLowerExtension(const QString& ext) {
    for (const KindOfExtension& k : kKinds)
        if (ext == QStringView(k.extension))
            return k.kind;
    return MediaKind::None;
}

void ReadPhotoFile(const ByteSource& source, MediaRecord& record) {
    record.kind = MediaKind::Photo;
    if (source.size <= 0 || source.size > kPhotoLimit)
        return;
    TakeCutShort();
    ReadPhoto(source, record);
    if (TakeCutShort()) {
        record = MediaRecord();  // whatever was made of it is not the file
        record.kind = MediaKind::Photo;
    }
}
}  // namespace

std::int64_t ByteSource::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) const {
    if (offset < 0 || count < 0)
        return -1;
    if (offset >= size)
        return 0;
    count = std::min(count, size - offset);
    if (memory) {
        std::memcpy(buffer, memory + offset, size_t(count));
        return count;
    }
    return file->ReadAt(offset, buffer, count);
}

MediaKind MediaKindOf(QStringView fileName) {
    return KindOfLowerExtension(LowerExtension(fileName));
}

MediaRead ReadMediaFile(const QString& path) {
    MediaRead result;
    const QString ext = LowerExtension(path);
    const MediaKind kind = KindOfLowerExtension(ext);
    result.record.kind = kind;
    if (kind == MediaKind::None)
        return result;
    ReadOnlyFile file;
    if (!file.Open(path))
        return result;
    const FileStamp& stamp = file.Stamp();
    result.opened = true;
    result.device = stamp.device;
    result.inode = stamp.inode;
    result.size = stamp.size;
    result.modified = stamp.modified;
    const ByteSource source{&file, nullptr, std::int64_t(stamp.size)};
    if (kind == MediaKind::Photo)
        ReadPhotoFile(source, result.record);
    else if (kind == MediaKind::Audio)
        ReadAudio(source, ext, result.record);
    else
        ReadVideo(source, result.record);
    return result;
}

MediaRecord ReadMediaBytes(MediaKind kind, QStringView extension, QByteArrayView bytes) {
    MediaRecord record;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const ByteSource source{nullptr, data, bytes.size()};
    const QString ext = extension.toString().toLower();
    if (kind == MediaKind::Photo)
        ReadPhoto(source, record);
    else if (kind == MediaKind::Audio)
        ReadAudio(source, ext, record);
    else if (kind == MediaKind::Video)
        ReadVideo(source, record);
    return record;
}
