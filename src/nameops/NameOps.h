#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Pure text operations behind the name commands. A planned name splits into
// a stem and an extension as a path's last component does; a folder's whole
// name is its stem.

struct NameParts {
    QString stem;
    QString extension;  // dot included; empty for folders and names without a dot
};
NameParts SplitName(const QString& name, bool isFolder);

// Every occurrence of `find`, left to right, never searching the replacement
// again; an empty `find` changes nothing.
QString ReplaceAll(const QString& name, const QString& find, const QString& replacement);
// stem + text + extension.
QString InsertBeforeExtension(const QString& name, const QString& text, bool isFolder);

// The extension as typed for "확장자 추가" / "확장자 변경": a dot put in front
// unless the first character is one; no value for empty input.
std::optional<QString> TypedExtension(const QString& typed);
QString DeleteExtension(const QString& name, bool isFolder);
QString ChangeExtension(const QString& name, const QString& extension, bool isFolder);

// The last component of a folder text; no value when the text has no
// separator (a file at the root), so the row is passed over.
std::optional<QString> FolderNameOf(const QString& folderText);

// Positions count UTF-16 code units from 1. fromEnd deletes the last `upto`.
QString DeleteRange(const QString& stem, int from, int upto, bool fromEnd);
// The message for bad positions, an empty text to end silently, or no value
// when the positions are good.
std::optional<QString> CheckDeleteRange(int from, int upto, bool fromEnd);
// Deletes the first part that opens with `start` and closes with the next `end`.
QString DeleteEnclosed(const QString& stem, QChar start, QChar end);

QString KeepDigits(const QString& stem);
// Pads the last run of digits (or the first, with firstRun) with zeros to `width`.
QString PadDigits(const QString& stem, int width, bool firstRun);

// A counter written in decimal, zeros in front up to `width`.
QString NumberText(std::int64_t counter, int width);

// The folder picker's status line: at most 35 characters, then "...".
QString ShortenPath(const QString& path);

// Widths above this make no file name on this platform, so they count as wrong.
inline constexpr int kMaxWidth = 255;
