#pragma once

// What the journal's writer and reader share: its constants and checksum.

#include <zlib.h>
#include <QtGlobal>
#include <cstdint>

namespace journal {

inline constexpr char kMagic[] = "MVXJRNL2";
inline constexpr qsizetype kMagicSize = 8;
// Length, type and checksum around each record's payload.
inline constexpr qsizetype kRecordFrame = 4 + 1 + 4;
// No path is longer; no record is bigger (steps come in records of a few thousand).
inline constexpr std::uint32_t kMaxPath = 1 << 16;
inline constexpr std::uint32_t kMaxPayload = 1 << 28;
inline constexpr int kStepsPerRecord = 4096;

enum StepFlags : std::uint8_t {
    kFolder = 1,
    kUnchanged = 2,
    kDeviceGiven = 4,
    kTargetElsewhere = 8,
    kSourceFolderNew = 16,
    kTargetFolderNew = 32,
    kSeenGiven = 64,
    kBirthGiven = 128,
};
enum DoneFlags : std::uint8_t {
    kCaseTemporary = 1,
    kOtherItem = 2,
    kBirthKnown = 4,
    kStampKnown = 8,
    kForeignItem = 16,
};

inline std::uint32_t Checksum(const char* data, qsizetype size) {
    return ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data),
                   static_cast<uInt>(size));
}

}  // namespace journal
