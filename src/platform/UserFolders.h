#pragma once

#include <QString>

// Where the program keeps what it writes for the user, each folder as the
// program writes paths ('/' between parts). Neither is made here.
// (Settings need no folder of ours: QSettings' INI file for the user scope is
// ~/.config/Morvantix on Linux and %APPDATA%\Morvantix on Windows.)

// The journals: $XDG_STATE_HOME/morvantix, or ~/.local/state/morvantix when
// that is not set to an absolute path; %LOCALAPPDATA%\Morvantix on Windows,
// which stays on this machine.
QString DefaultJournalFolder();

// The presets: $XDG_DATA_HOME/morvantix/presets, or
// ~/.local/share/morvantix/presets when that is not set to an absolute path;
// %APPDATA%\Morvantix\presets on Windows, which roams with the user.
QString DefaultPresetFolder();
