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
    // text alone, never from the disk. No query: nothing shows the rows (the
    // command line), and no row gets a picture.
    using Query = std::function<QVariant(const QString& extension, bool isFolder)>;

    IconCache(ListControl& list, Query query) : m_list(list), m_query(std::move(query)) {}

    int IconIndexFor(const QString& extension, bool isFolder);
    // The same; rows mostly come in runs of one extension, which costs no text.
    int IconIndexFor(QStringView extension, bool isFolder);
    // Whether rows get pictures at all; a row without one has image -1.
    bool Shows() const { return bool(m_query); }

  private:
    int Ask(const QString& extension, bool isFolder);

    ListControl& m_list;
    Query m_query;
    QHash<QString, int> m_byExtension;
    int m_folderIconIndex = -1;
    QString m_lastExtension;
    int m_lastIndex = -1;
};
