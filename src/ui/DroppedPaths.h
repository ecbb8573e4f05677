#pragma once

#include <QStringList>

class QMimeData;

// The local paths of a drop, byte-exact: taken from the raw URI list, where a
// name that is not UTF-8 keeps its bytes (QUrl would turn them into U+FFFD).
QStringList DroppedPaths(const QMimeData& data);
