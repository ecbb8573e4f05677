#pragma once

#include <QIcon>

// A command's picture from the program's resources: the SVG where Qt can
// draw SVG, else the PNG rendered from it when the program was built (the
// Windows build carries no SVG support).
QIcon CommandPicture(const QString& name);
