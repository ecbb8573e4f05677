#include "IconCache.h"

#include "ListControl.h"

int IconCache::Ask(const QString& extension, bool isFolder) {
    return m_list.AddImage(m_query ? m_query(extension, isFolder) : QVariant());
}

int IconCache::IconIndexFor(QStringView extension, bool isFolder) {
    if (isFolder)
        return IconIndexFor(QString(), true);
    if (m_lastIndex < 0 || extension != m_lastExtension) {
        m_lastExtension = extension.toString();
        m_lastIndex = IconIndexFor(m_lastExtension, false);
    }
    return m_lastIndex;
}

int IconCache::IconIndexFor(const QString& extension, bool isFolder) {
    if (isFolder) {
        if (m_folderIconIndex == -1)
            m_folderIconIndex = Ask({}, true);
        return m_folderIconIndex;
    }
    auto it = m_byExtension.constFind(extension);
    if (it != m_byExtension.constEnd())
        return *it;
    const int index = Ask(extension, false);
    m_byExtension.insert(extension, index);
    return index;
}
