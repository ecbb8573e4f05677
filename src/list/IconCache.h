#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class ListControl;

// Icon indices of the list's image list, one query per distinct extension
// text (letter case counts) and one for all folders, kept for the whole run.
class IconCache {
  public:
    // Answers the icon for an extension text, or for folders; decides from the
    // text alone, never from the disk.
    using Query = std::function<QVariant(const QString& extension, bool isFolder)>;

    IconCache(ListControl& list, Query query) : m_list(list), m_query(std::move(query)) {}

    int IconIndexFor(const QString& extension, bool isFolder);
    // The same; rows mostly come in runs of one extension, which costs no text.
    int IconIndexFor(QStringView extension, bool isFolder);

  private:
    int Ask(const QString& extension, bool isFolder);

    ListControl& m_list;
    Query m_query;
    QHash<QString, int> m_byExtension;
    int m_folderIconIndex = -1;
    QString m_lastExtension;
    int m_lastIndex = -1;
};
