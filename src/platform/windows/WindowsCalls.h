#pragma once

#include <windows.h>

#include <QString>
#include <QStringView>
#include <string>

#include "FileIdentity.h"

// Small pieces of the Windows interface that more than one part of our file
// system layer builds on. The program writes paths as Qt does ("C:/a/b",
// "//server/share/a"); every call here takes such a path and hands Windows
// its own form.

// The path as Windows takes it whatever its length: "\\?\C:\a\b",
// "\\?\UNC\server\share\a"; a relative path keeps its form. The UTF-16
// units are passed on as they are, unpaired surrogates too.
std::wstring WidePath(QStringView path);
// A name or path as Windows gave it, unit for unit.
QString FromWide(const wchar_t* text, qsizetype length);
// The program's form of a path Windows gave ("\\?\C:\a" -> "C:/a").
QString FromWindowsPath(const wchar_t* text, qsizetype length);

// The errno value the rest of the program knows for a Windows error code
// (ERROR_ALREADY_EXISTS and ERROR_FILE_EXISTS are EEXIST), else
// kWindowsError + the code (ErrorText.h).
int ErrnoOf(DWORD code);
// ErrnoOf(GetLastError()).
int LastErrno();

// Whether two names are one to Windows: compared without regard to case,
// as its file systems compare them.
bool SameNameToWindows(QStringView a, QStringView b);

// Where the last '/' or '\' stands; -1 when there is none.
qsizetype LastSlashAt(QStringView path);

// Opens `path` itself, never what a reparse point at its end leads to (a
// folder too), for `access`; every other program may go on reading,
// writing and renaming it. INVALID_HANDLE_VALUE with the error set.
HANDLE OpenItem(QStringView path, DWORD access);

// What an open item is: its identity (see below), type, size and times.
// False when the handle cannot be asked.
bool StatOfHandle(HANDLE handle, FileStat* st, bool* reparsePoint = nullptr);

// FILETIME's 100 ns since 1601 as the program's nanoseconds since 1970.
std::int64_t NanosecondsOf(const LARGE_INTEGER& time);

// An item's creation time, where it tells the item from one made later.
// Some disks give a folder's last change for its creation (Wine on a Linux
// folder gives the same time for both): a folder's creation time equal to
// its last write counts as not kept, or the folder would seem another one
// after every name made in it, our own moves too.
std::int64_t BirthOf(bool isFolder, const LARGE_INTEGER& created, const LARGE_INTEGER& written);

// The identity of an item from what Windows gives: the volume serial and
// the 128-bit file ID. An NTFS ID has its high half zero, so `inode` is the
// low half, the number a folder listing gives too; a high half (ReFS) is
// folded into `device`, which keeps two items of one volume apart.
void SetIdentity(FileStat* st, std::uint64_t volumeSerial, const FILE_ID_128& id);

// A handle closed when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

  private:
    HANDLE m_handle;
};
