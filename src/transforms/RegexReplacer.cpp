#include "RegexReplacer.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "LoneSurrogates.h"

struct RegexReplacer::Pcre {
    pcre2_code_16* code = nullptr;
    pcre2_match_data_16* data = nullptr;
    pcre2_match_context_16* context = nullptr;
    pcre2_jit_stack_16* stack = nullptr;

    ~Pcre() {
        pcre2_jit_stack_free_16(stack);
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
        pcre2_code_free_16(code);
    }
};

namespace {

// QRegularExpression's pattern options as PCRE2 compile options; Qt always adds UTF.
uint32_t CompileOptions(QRegularExpression::PatternOptions options) {
    uint32_t bits = PCRE2_UTF;
    if (options & QRegularExpression::CaseInsensitiveOption)
        bits |= PCRE2_CASELESS;
    if (options & QRegularExpression::DotMatchesEverythingOption)
        bits |= PCRE2_DOTALL;
    if (options & QRegularExpression::MultilineOption)
        bits |= PCRE2_MULTILINE;
    if (options & QRegularExpression::ExtendedPatternSyntaxOption)
        bits |= PCRE2_EXTENDED;
    if (options & QRegularExpression::InvertedGreedinessOption)
        bits |= PCRE2_UNGREEDY;
    if (options & QRegularExpression::DontCaptureOption)
        bits |= PCRE2_NO_AUTO_CAPTURE;
    if (options & QRegularExpression::UseUnicodePropertiesOption)
        bits |= PCRE2_UCP;
    return bits;
}

// Whether the pattern's newline convention makes CR LF one position: an
// empty match is then never followed by a match between CR and LF.
bool UsesCrLfNewlines(const pcre2_code_16* code) {
    uint32_t newline = 0;
    if (pcre2_pattern_info_16(code, PCRE2_INFO_NEWLINE, &newline) != 0)
        pcre2_config_16(PCRE2_CONFIG_NEWLINE, &newline);
    return newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANY ||
           newline == PCRE2_NEWLINE_ANYCRLF;
}

// A captured offset as Qt keeps it: an int, so a group that took no part is -1.
qsizetype Offset(const PCRE2_SIZE* ovector, int i) {
    return static_cast<int>(ovector[i]);
}

}  // namespace

RegexReplacer::RegexReplacer(const QRegularExpression& pattern, const QString& replacement) {
    if (!pattern.isValid() || pattern.pattern().isEmpty())
        return;
    const QString text = pattern.pattern();
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code =
        pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(text.utf16()), size_t(text.size()),
                         CompileOptions(pattern.patternOptions()), &error, &errorOffset, nullptr);
    if (!code)
        return;
    m_pcre = std::make_unique<Pcre>();
    m_pcre->code = code;
    // Without JIT (a machine PCRE2 has no compiler for) the interpreter runs.
    m_jit = pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE) == 0;
    m_pcre->data = pcre2_match_data_create_from_pattern_16(code, nullptr);
    // The stack Qt gives a match that outgrows PCRE2's default: 32K up to 512K.
    m_pcre->context = pcre2_match_context_create_16(nullptr);
    m_pcre->stack = pcre2_jit_stack_create_16(32 * 1024, 512 * 1024, nullptr);
    pcre2_jit_stack_assign_16(m_pcre->context, nullptr, m_pcre->stack);
    m_crLfNewlines = UsesCrLfNewlines(code);

    // \N (1-9) is group N when the pattern has that many groups, and with a
    // second digit \NM is group NM when it has that many; anything else,
    // \0 included, is literal text. Digits count in any script, as in Qt.
    uint32_t groups = 0;
    pcre2_pattern_info_16(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    const int captures = int(groups);
    const qsizetype length = replacement.size();
    qsizetype literalFrom = 0;
    for (qsizetype i = 0; i < length - 1; ++i) {
        if (replacement[i] != u'\\')
            continue;
        int group = replacement[i + 1].digitValue();
        if (group <= 0 || group > captures)
            continue;
        qsizetype taken = 2;
        if (i < length - 2) {
            const int second = replacement[i + 2].digitValue();
            if (second != -1 && group * 10 + second <= captures) {
                group = group * 10 + second;
                ++taken;
            }
        }
        if (i > literalFrom)
            m_pieces.push_back({replacement.mid(literalFrom, i - literalFrom), 0});
        m_pieces.push_back({QString(), group});
        literalFrom = i + taken;
    }
    if (length > literalFrom)
        m_pieces.push_back({replacement.mid(literalFrom), 0});
}

RegexReplacer::~RegexReplacer() = default;

QString RegexReplacer::Replace(const QString& text, qsizetype length) {
    QString out;
    return ReplaceInto(text, length, out) ? out : text;
}

bool RegexReplacer::ReplaceInto(const QString& text, qsizetype length, QString& out) {
    if (!m_pcre)
        return false;
    const QStringView subject(text.constData(), length);
    const QStringView rest = QStringView(text).mid(length);
    if (HasLoneSurrogate(subject)) {
        // PCRE2 refuses lone surrogates: the pattern runs over stand-ins.
        const QString standIns = WithStandIns(subject);
        out = WithoutStandIns(ReplaceMatches(standIns) ? Built() : standIns);
        out += rest;
        return true;
    }
    if (!ReplaceMatches(subject))
        return false;
    Append(rest);
    out = Built();
    return true;
}

void RegexReplacer::Append(QStringView text) {
    m_out.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

QString RegexReplacer::Built() const {
    // The text is built in a buffer kept from row to row, so each result
    // takes one allocation of its own size.
    return QString(reinterpret_cast<const QChar*>(m_out.data()), qsizetype(m_out.size()));
}

int RegexReplacer::MatchAt(QStringView subject, size_t offset, unsigned options) {
    const auto* units = reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
    const size_t size = size_t(subject.size());
    if (offset > size)
        return PCRE2_ERROR_BADOFFSET;
    // An anchored match at run time is the interpreter's; the rest goes
    // straight to the compiled code, which checks nothing: every subject is
    // whole UTF-16 by now.
    if (m_jit && !(options & PCRE2_ANCHORED))
        return pcre2_jit_match_16(m_pcre->code, units, size, offset, options, m_pcre->data,
                                  m_pcre->context);
    return pcre2_match_16(m_pcre->code, units, size, offset, options | PCRE2_NO_UTF_CHECK,
                          m_pcre->data, m_pcre->context);
}

bool RegexReplacer::ReplaceMatches(QStringView subject) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(m_pcre->data);
    int captured = MatchAt(subject, 0, 0);
    if (captured <= 0)
        return false;
    m_out.clear();
    qsizetype lastEnd = 0;
    while (captured > 0) {
        const qsizetype start = Offset(ovector, 0), end = Offset(ovector, 1);
        if (start > lastEnd)
            Append(subject.mid(lastEnd, start - lastEnd));
        AppendReplacement(subject, captured);
        lastEnd = end;
        // After an empty match the next one must not be empty at the same
        // place; failing that, the search moves on one character (a CR LF or
        // a surrogate pair being one).
        size_t offset = size_t(end);
        if (start != end) {
            captured = MatchAt(subject, offset, 0);
            continue;
        }
        captured = MatchAt(subject, offset, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
        if (captured != PCRE2_ERROR_NOMATCH)
            continue;
        ++offset;
        const size_t size = size_t(subject.size());
        if (m_crLfNewlines && offset < size && subject[offset - 1] == u'\r' &&
            subject[offset] == u'\n')
            ++offset;
        else if (offset < size && subject[offset].isLowSurrogate())
            ++offset;
        captured = MatchAt(subject, offset, 0);
    }
    if (subject.size() > lastEnd)
        Append(subject.mid(lastEnd));
    return true;
}

void RegexReplacer::AppendReplacement(QStringView subject, int captured) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(m_pcre->data);
    for (const Piece& piece : m_pieces) {
        if (piece.group == 0) {
            Append(piece.literal);
        } else if (piece.group < captured) {
            const qsizetype start = Offset(ovector, 2 * piece.group);
            const qsizetype length = Offset(ovector, 2 * piece.group + 1) - start;
            if (length > 0)
                Append(subject.mid(start, length));
        }
    }
}
