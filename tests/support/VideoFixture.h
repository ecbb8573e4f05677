#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

// A video of `seconds` (fake frames, never decoded) written through
// libavformat's muxer, which picks the container by the extension (.mov,
// .mp4, .mkv, .webm, .avi); `metadata` is the container's own, as the muxer
// writes it ("creation_time" = "2024-05-01T05:30:12.000000Z", "make", ...).
// `muxerOptions` such as {"movflags", "use_metadata_tags"} change how.
using VideoTags = std::initializer_list<std::pair<const char*, const char*>>;
void WriteVideo(const QString& path, VideoTags metadata, int seconds, VideoTags muxerOptions = {});
// A video whose container says only when it was made.
void WriteVideo(const QString& path, const char* creationTime, int seconds);
