#pragma once

#include <QString>
#include <functional>

struct Workspace;

// Rewrites every row's planned name, first to last, selected or not, with
// drawing suspended. `change` gets the planned name, the entry's folder flag
// and the row index.
void NamePass(Workspace& ws,
              const std::function<QString(const QString& name, bool isFolder, int row)>& change);
// The same over stems: the extension goes back behind the changed stem.
void StemPass(Workspace& ws, const std::function<QString(const QString& stem)>& change);
void StemPassWithRow(Workspace& ws,
                     const std::function<QString(const QString& stem, int row)>& change);

// Shows a message with an OK button.
void ShowMessage(Workspace& ws, const QString& text);
