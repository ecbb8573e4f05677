#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <optional>

// Locale-aware comparison of names and paths: letter case ignored, hyphens and
// apostrophes ignored unless they are the only difference (word sort).
// Returns -1, 0 or +1.
int CompareText(const QString& a, const QString& b);

// A key computed once per text so that large sorts compare keys, not texts.
// Keys order exactly as CompareText orders their texts.
class TextSortKey {
  public:
    explicit TextSortKey(const QString& text);
    int Compare(const TextSortKey& other) const;

  private:
    QCollatorSortKey m_primary;  // without hyphens and apostrophes
    // Only for texts that hold them; for the others the primary key is the whole text.
    std::optional<QCollatorSortKey> m_full;
};
