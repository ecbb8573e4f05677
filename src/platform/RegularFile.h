#pragma once

#include <QByteArray>
#include <QString>

// The files the program reads (path lists, presets, journals) are regular
// files of a sensible size. Anything else at such a path would hang the
// reader (a FIFO waits for a writer) or never end (a link to /dev/zero), so
// each reader of a kind of file opens through here. So would the files the
// kernel makes up as they are read (/proc, /sys and their kin): they say
// they are regular and empty, and a read may wait for ever (/proc/kmsg) or
// take what it reads away from the program that should have it.

// Beside errno values: what was found is not a regular file, too large, a
// file the kernel makes up, or one that would make its reader wait.
inline constexpr int kNotRegularFile = (1 << 16) + 1;
inline constexpr int kFileTooLarge = (1 << 16) + 2;
inline constexpr int kKernelFile = (1 << 16) + 3;
inline constexpr int kWouldWait = (1 << 16) + 4;

// Opens `path` read-only without ever blocking on a FIFO or a device, and
// without following a symbolic link at its end when `noFollow`. The
// descriptor stays non-blocking, so that a read of a file that has nothing
// yet fails at once (kWouldWait) where it would wait. The descriptor, or -1
// with the reason in `*error` (an errno value, kNotRegularFile, kKernelFile,
// or kFileTooLarge when more than `limit` bytes).
int OpenRegularFile(const QString& path, qint64 limit, int* error, bool noFollow = false);

// Checks an open descriptor the same way: 0, kNotRegularFile, kKernelFile or
// kFileTooLarge.
int CheckRegularFile(int fd, qint64 limit);

// Closes a descriptor OpenRegularFile gave.
void CloseRegularFile(int fd);
// The size of the open file `fd`, or -1 when the system cannot tell it.
qint64 OpenFileSize(int fd);

// One read(2) of a descriptor OpenRegularFile gave, EINTR tried again: the
// bytes read (0 at the end), or -1 with the reason in `*error` (kWouldWait
// for a file that has nothing to give yet).
qint64 ReadSome(int fd, char* buffer, qint64 size, int* error);

// Reads at most `limit` bytes of a regular file whole into `*bytes`: 0, or
// the reason as above (a file that grew past the limit while read too).
int ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes);

// Why a file could not be read, in a few Korean words: an errno value, or
// one of the reasons above.
QString ReadProblem(int error);
