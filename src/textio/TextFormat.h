#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text file of names or paths: FF FE, then UTF-16LE code units, nothing else.
QByteArray EncodeTextFile(const QString& text);

// Reads such a file back. With FF FE: UTF-16LE up to the first zero unit.
// Otherwise the bytes up to the first zero byte as UTF-8 when they are valid
// UTF-8 (a UTF-8 byte-order mark dropped), else as CP949, the Korean Windows
// code page. Two bytes or fewer give no text.
QString DecodeTextFile(const QByteArray& bytes);

// The part of `text` from `start` up to the next `separator`; returns the
// position behind it, or -1 when no separator follows.
qsizetype NextToken(const QString& text, qsizetype start, QString* token, const QString& separator);

// The lines of a text cut at "\n", each trimmed of white space, empty ones left out.
QStringList NonEmptyLines(const QString& text);
