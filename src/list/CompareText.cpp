#include "CompareText.h"

#include <QCollator>
#include <QLocale>

namespace {

// One collator per thread: batches are keyed on a worker thread while the
// window's thread may compare, and a collator is not to be shared.
QCollator& Collator() {
    thread_local QCollator collator = [] {
        // The C locale has no collation of its own: it would compare code units,
        // letter case included. Use the common Unicode order there.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c{locale};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

bool IsWordSortMark(QChar c) {
    return c == u'-' || c == u'\'';
}

bool HasWordSortMarks(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsWordSortMark);
}

// The text as word sort sees it at the first level.
QString WithoutWordSortMarks(const QString& text) {
    if (!HasWordSortMarks(text))
        return text;
    QString stripped;
    stripped.reserve(text.size());
    for (QChar c : text)
        if (!IsWordSortMark(c))
            stripped.append(c);
    return stripped;
}

int Sign(int r) {
    return (r > 0) - (r < 0);
}

}  // namespace

int CompareText(const QString& a, const QString& b) {
    const int primary = Collator().compare(WithoutWordSortMarks(a), WithoutWordSortMarks(b));
    return Sign(primary != 0 ? primary : Collator().compare(a, b));
}

TextSortKey::TextSortKey(const QString& text)
    : m_primary(Collator().sortKey(WithoutWordSortMarks(text))) {
    if (HasWordSortMarks(text))
        m_full = Collator().sortKey(text);
}

int TextSortKey::Compare(const TextSortKey& other) const {
    const int primary = m_primary.compare(other.m_primary);
    if (primary != 0 || (!m_full && !other.m_full))
        return Sign(primary);
    return Sign(
        (m_full ? *m_full : m_primary).compare(other.m_full ? *other.m_full : other.m_primary));
}
