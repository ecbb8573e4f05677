#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <memory>
#include <string>
#include <vector>

// QString::replace(QRegularExpression, QString) for many texts at PCRE2's own
// speed. Qt builds match objects, shared data and a match context for every
// match; here the pattern is compiled and JIT-compiled once and one set of
// match data serves every text, so a text without a match costs no
// allocation. The results are Qt's: the same library and compile options, the
// same way past an empty match, the same reading of \1..\99 in the
// replacement, and raw bytes of a name kept as they are.
class RegexReplacer {
  public:
    // A pattern QRegularExpression refuses (see PatternError) replaces nothing.
    RegexReplacer(const QRegularExpression& pattern, const QString& replacement);
    ~RegexReplacer();
    RegexReplacer(const RegexReplacer&) = delete;
    RegexReplacer& operator=(const RegexReplacer&) = delete;

    // Every match in the first `length` units of `text` replaced; the rest of
    // the text follows unchanged. The text itself, shared, when nothing matched.
    QString Replace(const QString& text, qsizetype length);
    QString Replace(const QString& text) { return Replace(text, text.size()); }
    // The same into `out`; false, leaving `out` alone, when the text stays as it is.
    bool ReplaceInto(const QString& text, qsizetype length, QString& out);

  private:
    // A piece of the replacement: literal text, or a captured group.
    struct Piece {
        QString literal;
        int group = 0;  // 0 for a literal
    };
    struct Pcre;

    // Builds `subject` with every match replaced; false when nothing matched.
    bool ReplaceMatches(QStringView subject);
    int MatchAt(QStringView subject, size_t offset, unsigned options);
    void AppendReplacement(QStringView subject, int captured);
    void Append(QStringView text);
    QString Built() const;

    std::unique_ptr<Pcre> m_pcre;
    std::vector<Piece> m_pieces;
    bool m_crLfNewlines = false;
    bool m_jit = false;
    std::u16string m_out;  // the text being built
};
