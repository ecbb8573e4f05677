#pragma once

#include <QSettings>
#include <memory>

class MainDialog;

// What the window keeps between runs: its size and place, the widths of the
// list's columns and the four view options. The first start, with nothing
// kept yet, looks as it always has.

// The user's settings file: Morvantix/Morvantix.ini in the user's config folder.
std::unique_ptr<QSettings> UserSettings();

// Takes what `settings` holds into a window that has not been shown yet. A
// file that cannot be read, and any value that is missing, of the wrong kind
// or out of range, leaves that part as at the first start.
void RestoreWindowSettings(MainDialog& window, QSettings& settings);

// Writes the window's present state over whatever `settings` held.
void SaveWindowSettings(MainDialog& window, QSettings& settings);
