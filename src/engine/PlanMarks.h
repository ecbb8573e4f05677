#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "FolderNames.h"

// What will go wrong with each row of a plan, found before applying. A row's
// mark is one byte: the problem in the low bits, then two flags.
namespace PlanMark {
enum Problem : std::uint8_t {
    None = 0,
    EmptyName,     // no planned name
    BadName,       // '/' or NUL in it, or "." or ".."
    NameTooLong,   // more than 255 bytes in the file system's encoding
    PathTooLong,   // the target path is longer than the system takes
    SameTarget,    // another row aims at the same target (letter case ignored)
    TargetExists,  // something already bears the target name and stays there
    // Under Windows' rules only (WindowsNames), for the name or a folder made for it:
    WindowsDevice,     // CON, NUL, COM1, ... with any extension
    WindowsTrailing,   // a dot or a space at the end
    WindowsCharacter,  // < > : " \ | ? * or a control character
};
inline constexpr std::uint8_t kProblemBits = 0x0F;
inline constexpr std::uint8_t kChanges = 0x10;     // the target differs from the present path
inline constexpr std::uint8_t kDecomposed = 0x20;  // a hint: Hangul jamo NFC would compose
// A hint: the last name template found a field missing in the file.
inline constexpr std::uint8_t kLacksInfo = 0x40;

inline Problem ProblemOf(std::uint8_t mark) {
    return static_cast<Problem>(mark & kProblemBits);
}
}  // namespace PlanMark

// One row as the marking reads it; the texts belong to the caller.
struct PlanMarkRow {
    const QString* folder;  // planned folder
    const QString* name;    // planned name
    const QString* path;    // present full path
};

struct PlanSummary {
    int rows = 0;
    int changes = 0;      // rows whose target differs from their path
    int problems = 0;     // rows that will fail
    int hints = 0;        // rows holding decomposed Hangul
    int lackingInfo = 0;  // rows whose file lacked a field of the last template
    // Rows aiming at a name the disk has: whether an earlier row frees it
    // first, and so their marks, depends on the order of the rows.
    int targetsTaken = 0;
};

// Marks every row; `marks` gets one byte per row. Linear in the rows: targets
// meet through hashes, the disk through `disk`.
// `tick`, when given, is called every few thousand rows so that a window can
// keep answering through a million of them.
PlanSummary MarkPlan(std::span<const PlanMarkRow> rows, FolderNames& disk,
                     std::vector<std::uint8_t>* marks, const std::function<void()>& tick = {});

// The reason shown for a mark (problem, then hint), empty for an unmarked row.
QString PlanMarkReason(std::uint8_t mark);

// True when the text holds Hangul jamo (U+1100..U+11FF) that NFC would compose.
bool HasDecomposedHangul(QStringView text);
