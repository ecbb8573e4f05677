#pragma once

// Windows only: the program writes paths as "C:/folder/name"; the system
// takes them as "\\?\C:\folder\name", which lifts MAX_PATH and keeps every
// name as it is (no trailing dot or space dropped).

#include <QString>
#include <string>

// `path` for a wide system call: '\\' between parts and, for a whole path,
// the "\\?\" (or "\\?\UNC\" for a share) prefix.
std::wstring ToWindowsPath(const QString& path);
// A path the system gave, as the program writes it: no "\\?\", '/' between parts.
QString FromWindowsPath(const wchar_t* path);

// A system error (GetLastError) as the errno value the rest of the program
// tells the user about.
int ErrnoOfWindowsError(unsigned long error);
