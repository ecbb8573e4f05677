#pragma once

// Qt's own dialogs (file dialogs, their overwrite question, the standard
// buttons) speak Korean like the rest of the program, whatever the user's
// locale: installs Qt's Korean translations into the running application.
// False when they are not installed on this system; the dialogs then stay in
// Qt's English.
bool InstallQtKorean();
