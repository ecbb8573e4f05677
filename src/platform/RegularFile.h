#pragma once

#include <QByteArray>
#include <QString>

// The files the program reads (path lists, presets, journals) are regular
// files of a sensible size. Anything else at such a path would hang the
// reader (a FIFO waits for a writer) or never end (a link to /dev/zero), so
// each reader of a kind of file opens through here.

// Beside errno values: what was found is not a regular file, or too large.
inline constexpr int kNotRegularFile = (1 << 16) + 1;
inline constexpr int kFileTooLarge = (1 << 16) + 2;

// Opens `path` read-only without ever blocking on a FIFO or a device, and
// without following a symbolic link at its end when `noFollow`. The
// descriptor, or -1 with the reason in `*error` (an errno value,
// kNotRegularFile or kFileTooLarge when more than `limit` bytes).
int OpenRegularFile(const QString& path, qint64 limit, int* error, bool noFollow = false);

// Checks an open descriptor the same way: 0, kNotRegularFile or kFileTooLarge.
int CheckRegularFile(int fd, qint64 limit);

// Reads at most `limit` bytes of a regular file whole into `*bytes`: 0, or
// the reason as above (a file that grew past the limit while read too).
int ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes);

// Why a file could not be read, in a few Korean words: an errno value, or
// kNotRegularFile or kFileTooLarge.
QString ReadProblem(int error);
