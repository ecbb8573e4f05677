#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names on Linux are bytes; the program keeps them as text. A byte
// sequence that is valid UTF-8 becomes its characters; every byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF that
// carries it, so that the bytes come back exactly when the path is written.
// On Windows names are UTF-16 units, which the text holds as they are
// (unpaired surrogates too); their bytes are the units in generalized UTF-8
// (WTF-8), and "raw" means an unpaired surrogate. (posix/PosixNativePath.cpp,
// windows/WindowsNativePath.cpp.)

// The text of a path or name as the system gave it.
QString DecodeNativePath(QByteArrayView bytes);
// The exact bytes of a path or name for a system call.
QByteArray EncodeNativePath(const QString& text);
// EncodeNativePath into `out` with a terminating zero, without allocating;
// -1 when the bytes and the zero do not fit in `capacity`.
qsizetype EncodeNativeInto(QStringView text, char* out, qsizetype capacity);
// The length the system's limits count, without building the bytes: the
// bytes EncodeNativePath would give on Linux, the UTF-16 units on Windows.
qsizetype NativeLength(QStringView text);
// True when the text carries bytes that are not UTF-8 (on Windows: an
// unpaired surrogate).
bool HasRawBytes(QStringView text);
// The text for people to read: each raw byte (unpaired surrogate) shown as U+FFFD.
QString DisplayPath(const QString& text);
// Whether a name can hold '\\': a Linux name can; on Windows it is only ever
// a separator, so printing it needs no escape.
bool NamesMayHoldBackslash();
