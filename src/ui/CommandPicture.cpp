/*
 * Prefers the SVG; it falls back to the prebuilt PNG only when no SVG reader exists and that PNG
 * resource is present.
 */
#include "CommandPicture.h"

#include <QFile>
#include <QImageReader>

QIcon CommandPicture(const QString& name) {
    static const bool drawsSvg = QImageReader::supportedImageFormats().contains("svg");
    const QString rendered = QStringLiteral(":/icons/png/%1.png").arg(name);
    if (!drawsSvg && QFile::exists(rendered))
        return QIcon(rendered);
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}
