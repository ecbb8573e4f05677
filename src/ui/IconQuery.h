#pragma once

#include <QString>
#include <QVariant>

// The icon for an extension text (or for folders) from the icon theme, by the
// MIME type the extension names; decided from the text alone.
QVariant QueryIcon(const QString& extension, bool isFolder);
