#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The one separator of path components on this platform.
inline constexpr QChar kPathSeparator = u'/';

// Where the last separator of a path stands; -1 when there is none. Inline:
// the plan, the journal and the move of every row ask it.
inline qsizetype LastSeparatorAt(QStringView path) {
    const char16_t* const begin = path.utf16();
    for (const char16_t* at = begin + path.size(); at != begin;)
        if (*--at == kPathSeparator)
            return at - begin;
    return -1;
}
// A path as a user or another program typed it, in the program's form: on
// Windows each '\' becomes '/' (no name may hold either); on Linux, where
// '\' is a name's own character, the text as it is.
QString PathInProgramForm(QString typed);
// The size of a whole path's root, which ".." never climbs above: 1 for "/"
// on Linux; "C:/" or "//server/share/" on Windows (the share's separator
// counted when there is one). 0 for a path relative to some folder ("C:a" and
// "/a" are relative on Windows: to a drive's or the process's folder).
qsizetype WholePathRootSize(QStringView path);
inline bool IsWholePath(QStringView path) {
    return WholePathRootSize(path) > 0;
}
// The text before the last separator; empty when there is none.
QString PathFolder(const QString& text);
// The last component; without its extension unless wholeName.
QString PathStem(const QString& text, bool wholeName);
// From the last '.' of the last component to the end, dot included; empty for
// a folder or a component without a dot.
QString PathExtension(const QString& text, bool isFolder);
// Where the extension's '.' stands in the text, -1 when there is none (a
// folder, or a last component without a dot).
qsizetype ExtensionDotAt(QStringView text, bool isFolder);
// folder + separator + name, joined as they are.
QString JoinPath(const QString& folder, const QString& name);
// The texts one after the other in a text of exactly their size. Joining
// with + or % may leave room to grow, which a million paths kept for good
// would pay for.
QString JoinedExactly(QStringView first, QStringView second, QStringView third = {});
