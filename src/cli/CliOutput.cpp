#include "CliOutput.h"

#include <cstdio>

#include "NativePath.h"

namespace {

const char* PlainStatus(const char* status) {
    const QByteArray s(status);
    if (s == "problem")
        return "문제";
    if (s == "failed")
        return "실패";
    if (s == "not-attempted")
        return "하지 않음";
    return "";
}

void AppendEscape(QByteArray& out, char16_t unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
    out += escape;
}

}  // namespace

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

RowPrinter::~RowPrinter() {
    std::fwrite(m_buffer.constData(), 1, m_buffer.size(), stdout);
    std::fflush(stdout);
}

void RowPrinter::Print(const OutputRow& row) {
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
        m_buffer += EncodeNativePath(row.from) + " → " + EncodeNativePath(row.to);
        if (!row.reason.isEmpty())
            m_buffer +=
                "  (" + QByteArray(PlainStatus(row.status)) + ": " + row.reason.toUtf8() + ')';
        m_buffer += '\n';
    }
    if (m_buffer.size() >= 1 << 16) {
        std::fwrite(m_buffer.constData(), 1, m_buffer.size(), stdout);
        m_buffer.clear();
    }
}
