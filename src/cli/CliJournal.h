#pragma once

// `morvantix-cli undo`: takes back the newest apply, the window's or the
// command line's, through the window's own undo. An exit status.
int RunUndo();
// `morvantix-cli history`: the applies that can still be taken back, newest first.
int RunHistory(bool json);
