#pragma once

#include <QString>

// A QuickTime/MP4 file of `seconds` (fake frames, never decoded) whose
// container says it was made at `creationTime` ("2024-05-01T05:30:12.000000Z"),
// written through libavformat's muxer.
void WriteVideo(const QString& path, const char* creationTime, int seconds);
