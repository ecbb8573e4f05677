#pragma once

struct Workspace;

// The commands of the "도구(&O)" menu. Like the others they rewrite only the
// planned names of every row, so "원래 이름으로" undoes them.
void OnRegexReplace(Workspace& ws);
void OnChangeCase(Workspace& ws);
void OnComposeNfc(Workspace& ws);
