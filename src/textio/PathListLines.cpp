#include "PathListLines.h"

#include <sys/stat.h>
#include <QtEndian>
#include <cstring>

#include "NativePath.h"
#include "Progress.h"

namespace {
// The UTF-8 check reads this much between two looks at the progress box.
constexpr std::int64_t kCheckChunk = std::int64_t{1} << 20;
}  // namespace

bool PathListLines::Open(const QString& path, ProgressTicker& ticker) {
    // Only a regular file is opened: a FIFO or a device would block or never end.
    struct stat st;
    if (::stat(EncodeNativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const std::int64_t size = m_file.size();
    if (size <= 2)
        return true;  // two bytes or fewer give no text
    m_data = reinterpret_cast<const char*>(m_file.map(0, size));
    if (!m_data)
        return false;
    m_end = size;
    if (static_cast<unsigned char>(m_data[0]) == 0xff &&
        static_cast<unsigned char>(m_data[1]) == 0xfe) {
        m_kind = Kind::Utf16;
        m_at = 2;
        m_end = 2 + (size - 2) / 2 * 2;
        return true;
    }
    if (const void* zero = std::memchr(m_data, 0, size))
        m_end = static_cast<const char*>(zero) - m_data;
    if (m_end >= 3 && std::memcmp(m_data, "\xef\xbb\xbf", 3) == 0)
        m_at = 3;
    if (IsUtf8(ticker))
        return true;
    if (ticker.Stopped())
        return false;
    m_kind = Kind::Korean;
    m_korean = QStringDecoder("CP949", QStringDecoder::Flag::Stateless);
    if (!m_korean.isValid())
        m_korean = QStringDecoder("EUC-KR", QStringDecoder::Flag::Stateless);
    return true;
}

// The whole text, read in pieces that each begin on a character's first
// byte, so that each piece can be checked on its own.
bool PathListLines::IsUtf8(ProgressTicker& ticker) {
    for (std::int64_t at = m_at; at < m_end;) {
        std::int64_t end = std::min(m_end, at + kCheckChunk);
        while (end < m_end && end > at && (static_cast<unsigned char>(m_data[end]) & 0xc0) == 0x80)
            --end;
        if (end == at)
            end = std::min(m_end, at + kCheckChunk);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString piece = utf8.decode(QByteArrayView(m_data + at, end - at));
        if (utf8.hasError())
            return false;
        at = end;
        if (!ticker.Poll(at, m_end, [] { return QStringLiteral("경로목록 읽는 중..."); }))
            return false;
    }
    return true;
}

bool PathListLines::NextLine(QString* line) {
    if (m_at >= m_end)
        return false;
    if (m_kind == Kind::Utf16) {
        line->clear();
        for (; m_at < m_end; m_at += 2) {
            const char16_t unit = qFromLittleEndian<char16_t>(m_data + m_at);
            if (unit == 0) {
                m_end = m_at;  // the text ends at its first zero unit
                break;
            }
            if (unit == u'\n') {
                m_at += 2;
                break;
            }
            line->append(QChar(unit));
        }
        return true;
    }
    const char* begin = m_data + m_at;
    const void* newline = std::memchr(begin, '\n', m_end - m_at);
    const std::int64_t length = newline ? static_cast<const char*>(newline) - begin : m_end - m_at;
    const QByteArrayView bytes(begin, length);
    m_at += length + (newline ? 1 : 0);
    if (m_kind == Kind::Utf8)
        *line = QString::fromUtf8(bytes);
    else
        *line = m_korean.isValid() ? m_korean.decode(bytes) : QString::fromLatin1(bytes);
    return true;
}

bool PathListLines::Next(QString* line) {
    while (NextLine(line)) {
        line->remove(QChar(0xfeff));  // a byte-order mark inside the text is no part of a name
        if (!line->trimmed().isEmpty())
            return true;
    }
    return false;
}
