#include "CompareText.h"

#include <unicode/ucol.h>
#include <unicode/utypes.h>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "LentObjects.h"

namespace {

// The collation of the user's language, letter case ignored, punctuation
// weighed, digits one by one: what QCollator makes of QLocale() with
// Qt::CaseInsensitive. ICU is used directly so that a key is written straight
// into a shared buffer. Batches are keyed on a worker thread while the
// window's thread may compare, and a collator is not to be shared: each user
// borrows one (Lent<Collator>).
class Collator {
  public:
    Collator() {
        // The C locale has no collation of its own: use the common Unicode order there.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const QByteArray name = locale.bcp47Name().toLatin1().replace('-', '_');
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            m_collator = ucol_open("", &status);  // the common Unicode order, built into ICU's data
        }
        if (U_FAILURE(status))
            qFatal("ICU has no collation data (%s)", u_errorName(status));
        const std::pair<UColAttribute, UColAttributeValue> settings[] = {
            {UCOL_NORMALIZATION_MODE, UCOL_ON},
            {UCOL_STRENGTH, UCOL_SECONDARY},  // accents count, case does not
            {UCOL_NUMERIC_COLLATION, UCOL_OFF},
            {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
        };
        for (const auto& [attribute, value] : settings) {
            status = U_ZERO_ERROR;
            ucol_setAttribute(m_collator, attribute, value, &status);
        }
    }
    ~Collator() { ucol_close(m_collator); }
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;
    const UCollator* get() const { return m_collator; }

  private:
    UCollator* m_collator = nullptr;
};

const UChar* Units(QStringView text) {
    return reinterpret_cast<const UChar*>(text.utf16());
}

int Sign(int r) {
    return (r > 0) - (r < 0);
}

int Collate(QStringView a, QStringView b) {
    // An empty text comes first, before one the collation would weigh as nothing.
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const Lent<Collator> collator;
    return Sign(ucol_strcoll(collator->get(), Units(a), a.size(), Units(b), b.size()));
}

bool IsWordSortMark(QChar c) {
    return c == u'-' || c == u'\'';
}

bool HasWordSortMarks(QStringView text) {
    return std::any_of(text.begin(), text.end(), IsWordSortMark);
}

// The text as word sort sees it at the first level.
QString WithoutWordSortMarks(QStringView text) {
    QString stripped;
    stripped.reserve(text.size());
    for (QChar c : text)
        if (!IsWordSortMark(c))
            stripped.append(c);
    return stripped;
}

}  // namespace

int CompareText(QStringView a, QStringView b) {
    if (!HasWordSortMarks(a) && !HasWordSortMarks(b))
        return Collate(a, b);
    const int primary = Collate(WithoutWordSortMarks(a), WithoutWordSortMarks(b));
    return primary != 0 ? primary : Collate(a, b);
}

void TextSortKeys::Reserve(std::size_t texts) {
    m_keys.reserve(texts);
}

char* TextSortKeys::Room(std::size_t more) {
    if (m_used + more > m_capacity) {
        const std::size_t capacity = std::max({m_used + more, 2 * m_capacity, std::size_t(4096)});
        char* grown = static_cast<char*>(std::realloc(m_bytes.get(), capacity));
        if (!grown)
            throw std::bad_alloc();
        m_bytes.release();
        m_bytes.reset(grown);
        m_capacity = capacity;
    }
    return m_bytes.get() + m_used;
}

// Appends the key of `text` and its ending zero; returns where it starts.
std::size_t TextSortKeys::AppendKey(QStringView text) {
    const std::size_t start = m_used;
    if (text.isEmpty()) {  // before every other key, as CompareText has it
        *Room(1) = '\0';
        m_used += 1;
        return start;
    }
    // Room for most keys, Hangul's included; a longer one is asked for again.
    std::size_t room = 16 + 8 * std::size_t(text.size());
    const Lent<Collator> collator;
    for (;;) {
        char* out = Room(room);
        const int32_t length = ucol_getSortKey(collator->get(), Units(text), text.size(),
                                               reinterpret_cast<uint8_t*>(out), int32_t(room));
        if (length <= 0) {  // no key to be had: the text sorts first
            *out = '\0';
            m_used += 1;
            return start;
        }
        if (std::size_t(length) <= room) {
            m_used += std::size_t(length);  // the ending zero included
            return start;
        }
        room = std::size_t(length);
    }
}

void TextSortKeys::Add(QStringView text) {
    if (!HasWordSortMarks(text)) {
        const std::size_t at = AppendKey(text);
        m_keys.push_back({at, at});
        return;
    }
    const std::size_t primary = AppendKey(WithoutWordSortMarks(text));
    m_keys.push_back({primary, AppendKey(text)});
}

int TextSortKeys::Compare(const TextSortKeys& x, std::size_t a, const TextSortKeys& y,
                          std::size_t b) {
    const Key& xa = x.m_keys[a];
    const Key& yb = y.m_keys[b];
    const char* xBytes = x.m_bytes.get();
    const char* yBytes = y.m_bytes.get();
    const int primary = Sign(std::strcmp(xBytes + xa.primary, yBytes + yb.primary));
    if (primary != 0 || (xa.full == xa.primary && yb.full == yb.primary))
        return primary;
    return Sign(std::strcmp(xBytes + xa.full, yBytes + yb.full));
}
