/*
 * Chooses a theme icon from the extension text alone and never looks at the file; folders get the
 * folder icon, and anything unresolved gets the generic file icon.
 */
#include "IconQuery.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

QVariant QueryIcon(const QString& extension, bool isFolder) {
    QStyle* style = QApplication::style();
    if (isFolder)
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
    const QIcon generic = QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                           style->standardIcon(QStyle::SP_FileIcon));
    if (extension.size() <= 1)
        return generic;
    static const QMimeDatabase mimeTypes;
    // The extension is put after a dummy stem, so ".txt" becomes "x.txt", and the lookup matches
    // by extension only.
    const QMimeType mime =
        mimeTypes.mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    return icon.isNull() ? generic : icon;
}
