#pragma once

#include <QString>

// What another program does to files behind our back, for the tests that
// race the engine: the operating system's own calls, not ours.

// Renames `from` to `to`, replacing whatever `to` names (as editors save).
bool RenameOver(const QString& from, const QString& to);
// Gives the file `existing` a second name `link`.
bool HardLink(const QString& existing, const QString& link);
