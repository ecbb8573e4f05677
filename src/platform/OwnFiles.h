#pragma once

#include <QString>

// What the program does to the files it keeps for itself (the journals):
// their folder made, a file removed or set aside. Paths as the program writes them.

// Makes `folder` and its parents, private to the user where the system asks
// (on Windows the user's own application-data folder already is). 0, or the
// errno value of the part that could not be made; ENOTDIR when something
// other than a folder is there.
int MakePrivateFolder(const QString& folder);

// Removes the file at `path`; a file already gone is no fault.
void RemoveOwnFile(const QString& path);

// Gives the file at `from` the name `to`, in place of any file of ours there.
void RenameOwnFile(const QString& from, const QString& to);
