#include "RegexReplacer.h"

#include "LoneSurrogates.h"

RegexReplacer::RegexReplacer(const QRegularExpression& pattern, const QString& replacement)
    : m_pattern(pattern),
      m_replacement(replacement),
      m_usable(pattern.isValid() && !pattern.pattern().isEmpty()) {
    m_pattern.optimize();  // compiled once, not on the first row
}

QString RegexReplacer::Replace(const QString& text) const {
    QString out;
    return Replace(text, text.size(), out) == RegexOutcome::Changed ? out : text;
}

RegexOutcome RegexReplacer::Replace(const QString& name, qsizetype length, QString& out) const {
    if (!m_usable)
        return RegexOutcome::Unchanged;
    const QString subject = length == name.size() ? name : name.left(length);
    QString replaced;
    if (!HasLoneSurrogate(subject)) {
        const RegexOutcome outcome = ReplaceWhole(subject, replaced);
        if (outcome == RegexOutcome::Changed)
            out = std::move(replaced) + name.mid(length);
        return outcome;
    }
    // The engine refuses lone surrogates: the pattern runs over stand-ins,
    // taken from a block that neither the name nor the replacement uses, so
    // that each one found afterwards is a raw byte and nothing else.
    const std::optional<char32_t> base = FreeStandInBase(subject, m_replacement);
    if (!base)
        return RegexOutcome::GaveUp;
    const RegexOutcome outcome = ReplaceWhole(WithStandIns(subject, *base), replaced);
    if (outcome == RegexOutcome::Changed)
        out = WithoutStandIns(replaced, *base) + name.mid(length);
    return outcome;
}

RegexOutcome RegexReplacer::ReplaceWhole(const QString& subject, QString& out) const {
    // Most names do not match: one search tells, and says whether the engine
    // gave up (a match that is not valid) rather than found nothing.
    const QRegularExpressionMatch first = m_pattern.match(subject);
    if (!first.isValid())
        return RegexOutcome::GaveUp;
    if (!first.hasMatch())
        return RegexOutcome::Unchanged;
    QString replaced = subject;
    replaced.replace(m_pattern, m_replacement);
    if (replaced == subject)
        return RegexOutcome::Unchanged;
    out = std::move(replaced);
    return RegexOutcome::Changed;
}
