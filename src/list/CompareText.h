#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

// Locale-aware comparison of names and paths: letter case ignored, hyphens and
// apostrophes ignored unless they are the only difference (word sort).
// Returns -1, 0 or +1.
int CompareText(QStringView a, QStringView b);
inline int CompareText(const QString& a, const QString& b) {
    return CompareText(QStringView(a), QStringView(b));
}

// Collation keys of many texts, each made once and all kept in one buffer:
// a large sort then compares bytes, not texts, and a million keys are a few
// blocks of memory instead of two million. Keys order exactly as CompareText
// orders their texts. One set per thread; keys of sets made on several
// threads compare with each other as they are, without being copied together.
class TextSortKeys {
  public:
    void Reserve(std::size_t texts);
    void Add(QStringView text);
    std::size_t Size() const { return m_keys.size(); }
    // CompareText of the texts of keys a and b.
    int Compare(std::size_t a, std::size_t b) const { return Compare(*this, a, *this, b); }
    // The same for key a of one set and key b of another.
    static int Compare(const TextSortKeys& x, std::size_t a, const TextSortKeys& y, std::size_t b);

  private:
    struct Key {
        std::size_t primary;  // of the text without hyphens and apostrophes
        std::size_t full;     // of the whole text; the same as primary when it has none
    };
    // Room for `more` bytes after those used.
    char* Room(std::size_t more);
    std::size_t AppendKey(QStringView text);

    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    // Keys one after another, each ended by a zero byte. A block of the C
    // library's own, so that growing a large one remaps its pages rather than
    // copying them: a million keys grow without a pause.
    std::unique_ptr<char, Free> m_bytes;
    std::size_t m_used = 0, m_capacity = 0;
    std::vector<Key> m_keys;
};
