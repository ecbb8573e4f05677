#include "CliOutput.h"

#include <cstdio>
#include <cstdlib>

#include "NativePath.h"
#include "StandardStreams.h"

namespace {

const char* PlainStatus(const char* status) {
    const QByteArray s(status);
    if (s == "problem")
        return "문제";
    if (s == "failed")
        return "실패";
    if (s == "not-attempted")
        return "하지 않음";
    if (s == "renamed")
        return "완료";
    return "";
}

void AppendEscape(QByteArray& out, char16_t unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
    out += escape;
}

// Whether a character must not reach a terminal as it is.
bool NeedsEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscaped(QByteArray& out, QByteArrayView bytes) {
    static constexpr char kNamed[] = "abtnvfr";  // \a (7) up to \r (13)
    if (bytes.size() == 1 && bytes[0] >= 7 && bytes[0] <= 13) {
        out += '\\';
        out += kNamed[bytes[0] - 7];
        return;
    }
    for (const char b : bytes) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03o", unsigned(static_cast<unsigned char>(b)));
        out += escape;
    }
}

// Length of the UTF-8 sequence at `p` and its value; 0 when it is not one
// (a raw byte of a name), as NativePath writes only valid sequences else.
int Utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t* value) {
    const unsigned char b = *p;
    const int length = b < 0x80                 ? 1
                       : b >= 0xC2 && b <= 0xDF ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || end - p < length)
        return 0;
    *value = length == 1 ? b : b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        *value = (*value << 6) | (p[i] & 0x3F);
    }
    return length;
}

// True when the text goes out as its plain UTF-8: no surrogate (a raw byte
// or a character beyond the first plane), nothing to escape. Most names are.
bool PlainText(QStringView text, TerminalUse use) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'\\' && use == TerminalUse::Name && NamesMayHoldBackslash())
                return false;
        } else if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || NeedsEscape(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QByteArray TerminalText(QStringView text, TerminalUse use) {
    if (PlainText(text, use))
        return text.toUtf8();
    const QByteArray bytes = EncodeNativePath(text.toString());
    QByteArray out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        char32_t c = 0;
        const int length = Utf8Sequence(p, end, &c);
        if (length == 0) {
            out += char(*p++);  // a raw byte: as it is
            continue;
        }
        const QByteArrayView sequence(reinterpret_cast<const char*>(p), length);
        p += length;
        if (c == u'\n' && use == TerminalUse::Message)
            out += '\n';
        else if (c == u'\\' && use == TerminalUse::Name && NamesMayHoldBackslash())
            out += "\\\\";
        else if (NeedsEscape(c))
            AppendEscaped(out, sequence);
        else
            out += sequence;
    }
    return out;
}

QString TerminalNameInMessage(const QString& name) {
    return DecodeNativePath(TerminalText(name));
}

QByteArray JsonString(const QString& text) {
    QByteArray out = "\"";
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c) || c < 0x20) {
            AppendEscape(out, c);  // a raw byte, or a control character
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else {
            out += QStringView(text).mid(i, 1).toUtf8();
        }
    }
    out += '"';
    return out;
}

RowPrinter::RowPrinter(bool json) : m_json(json), m_shown(!StandardOutputDiscarded()) {}

RowPrinter::~RowPrinter() {
    if (!m_shown)
        return;
    std::fwrite(m_buffer.constData(), 1, m_buffer.size(), stdout);
    std::fflush(stdout);
}

void RowPrinter::Print(const OutputRow& row) {
    if (!m_shown)
        return;
    if (m_json) {
        m_buffer += "{\"from\":" + JsonString(row.from) + ",\"to\":" + JsonString(row.to) +
                    ",\"status\":\"" + row.status + "\",\"reason\":" +
                    (row.reason.isEmpty() ? QByteArray("null") : JsonString(row.reason));
        if (HasRawBytes(row.from))
            m_buffer += ",\"from_bytes\":\"" + EncodeNativePath(row.from).toHex() + '"';
        if (HasRawBytes(row.to))
            m_buffer += ",\"to_bytes\":\"" + EncodeNativePath(row.to).toHex() + '"';
        m_buffer += "}\n";
    } else {
        m_buffer += TerminalText(row.from) + " → " + TerminalText(row.to);
        if (!row.reason.isEmpty())
            m_buffer += "  (" + QByteArray(PlainStatus(row.status)) + ": " +
                        TerminalText(row.reason, TerminalUse::Message) + ')';
        m_buffer += '\n';
    }
    if (m_buffer.size() >= 1 << 16) {
        std::fwrite(m_buffer.constData(), 1, m_buffer.size(), stdout);
        m_buffer.clear();
    }
}

void ExitKeepingMemory(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
