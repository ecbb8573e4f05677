#pragma once

// The engine's own: what one pass of RenameEngine shares between the moves
// made in order and those made side by side.

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

#include "FileSystem.h"
#include "PathPieces.h"
#include "Progress.h"
#include "RenameEngine.h"

// What one pass shares between its steps.
struct RenameEngine::Pass {
    Pass(std::vector<RenameStep>& s, RenameRun& r, Progress* progress)
        : steps(s), run(r), ticker(progress), n(static_cast<int>(s.size())) {}
    std::vector<RenameStep>& steps;
    RenameRun& run;
    ProgressTicker ticker;
    int n;
    int at = 0;  // the step the progress label tells
    bool stopped = false;
    // The reading of the folder the moves in order are in, and a folder that
    // could not be read.
    std::unique_ptr<FolderReading> reading;
    QString unreadable;
    // Whether trips to the disk were found slow (Overlap::WhenSlow), once known.
    std::optional<bool> slow;
};

// The folder part of a path as the file system takes it: "/" for the root.
inline QStringView FolderPart(const QString& path) {
    const qsizetype cut = LastSeparatorAt(path);
    return cut <= 0 ? QStringView(u"/") : QStringView(path).left(cut);
}

// A name that is not one file name on this platform would move the item
// somewhere else or name no file at all; such a step fails like any other.
inline bool IsPlainName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == kPathSeparator || c.isNull())
            return false;
    return true;
}

inline QStringView NameOf(const RenameStep& step) {
    const QStringView to(step.to);
    return step.nameStart >= 0 ? to.mid(step.nameStart) : to.mid(LastSeparatorAt(to) + 1);
}

// Whether Qt, ignoring case, takes two paths for one; the common answer
// first, without folding every character. Each character folds to one of as
// many units, so texts of other lengths differ, and texts that match line up
// unit for unit: where they last differ, two ASCII characters that differ
// beyond A-Z case settle it.
inline bool SameIgnoringCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    qsizetype at = a.size();
    while (at > 0 && a[at - 1] == b[at - 1])
        --at;
    if (at == 0)
        return true;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t x = a[at - 1].unicode(), y = b[at - 1].unicode();
    if (x < 0x80 && y < 0x80 && lower(x) != lower(y))
        return false;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
