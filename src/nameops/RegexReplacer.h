#pragma once

#include <QRegularExpression>
#include <QString>

// What became of one name.
enum class RegexOutcome {
    Unchanged,  // no match, or every match replaced by what it was
    Changed,
    // The pattern could not be run on the name, in practice because the
    // engine stopped at its match limit on the first search: the name stays
    // as it was. (A later search that stops there ends the replacing, as in Qt.)
    GaveUp,
};

// One pattern and its replacement for many names, through
// QString::replace(QRegularExpression, QString): \1..\99 in the replacement
// stand for captured groups as Qt reads them. Raw bytes of a name (see
// LoneSurrogates.h) match as characters and come back as the same bytes.
class RegexReplacer {
  public:
    // A pattern that is not valid (see PatternError), or empty, changes nothing.
    RegexReplacer(const QRegularExpression& pattern, const QString& replacement);

    // Every match in the first `length` units of `name` replaced, the rest
    // following as it is; the new name goes into `out` only when Changed.
    RegexOutcome Replace(const QString& name, qsizetype length, QString& out) const;
    // The whole text; the text itself unless Changed.
    QString Replace(const QString& text) const;

  private:
    RegexOutcome ReplaceWhole(const QString& subject, QString& out) const;

    QRegularExpression m_pattern;
    QString m_replacement;
    bool m_usable;
};
