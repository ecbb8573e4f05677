#pragma once

#include <QString>

// Keeps the program's journals under `folder` for this process and every
// program it starts: XDG_STATE_HOME on Linux, LOCALAPPDATA on Windows.
void UseStateHome(const QString& folder);
// The folder the journals go to once UseStateHome(folder) is in force.
QString JournalsIn(const QString& folder);
