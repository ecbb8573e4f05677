#include "PathListLines.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "MessageName.h"
#include "NativePath.h"
#include "Progress.h"
#include "RegularFile.h"
#include "StandardStreams.h"

namespace {
// The UTF-8 check reads this much between two looks at the progress box.
constexpr std::int64_t kCheckChunk = std::int64_t{1} << 20;
}  // namespace

bool PathListLines::Fail(const QString& name, int error) {
    m_problem = QStringLiteral("경로 목록을 읽을 수 없습니다: %1 (%2)")
                    .arg(MessageName(name), ReadProblem(error));
    return false;
}

bool PathListLines::Open(const QString& path, ProgressTicker& ticker, Records records) {
    int error = 0;
    const int fd = OpenRegularFile(path, kMaxListFileBytes, &error);
    if (fd < 0)
        return Fail(path, error);
    // Room for the whole file at once: growing the buffer as it fills would
    // copy all that was read so far at every doubling, tens of megabytes at
    // a time with no chance for the window to answer in between.
    if (const qint64 size = OpenFileSize(fd); size > 0)
        m_bytes.reserve(std::min<qint64>(size, kMaxListFileBytes));
    // Read, not mapped: another program cutting the list short while it is
    // read must give a shorter list, never a fault in the reader.
    const bool read = ReadWhole(
        [fd](char* buffer, qint64 size, int* error) { return ReadSome(fd, buffer, size, error); },
        path, ticker);
    CloseRegularFile(fd);
    return read && Start(ticker, records);
}

bool PathListLines::OpenStandardInput(const QString& name, ProgressTicker& ticker,
                                      Records records) {
    return ReadWhole(ReadStandardInput, name, ticker) && Start(ticker, records);
}

bool PathListLines::ReadWhole(const Reader& read, const QString& name, ProgressTicker& ticker) {
    char buffer[1 << 16];
    for (;;) {
        int error = 0;
        const qint64 n = read(buffer, sizeof buffer, &error);
        if (n < 0)
            return Fail(name, error);
        if (n == 0)
            break;
        if (m_bytes.size() + n > kMaxListFileBytes)
            return Fail(name, kFileTooLarge);
        // The first zero byte ends a text, looked for piece by piece too.
        if (m_firstZero < 0)
            if (const void* zero = std::memchr(buffer, 0, n))
                m_firstZero = m_bytes.size() + (static_cast<const char*>(zero) - buffer);
        m_bytes.append(buffer, n);
        if (!ticker.Poll(m_bytes.size(), 0, [] { return QStringLiteral("경로목록 읽는 중..."); }))
            return false;
    }
    m_data = m_bytes.constData();
    m_end = m_bytes.size();
    return true;
}

bool PathListLines::Start(ProgressTicker& ticker, Records records) {
    const std::int64_t size = m_end;
    if (records == Records::NulSeparated) {
        m_kind = Kind::Native;
        return true;
    }
    if (size <= 2) {
        m_end = 0;
        return true;  // two bytes or fewer give no text
    }
    if (static_cast<unsigned char>(m_data[0]) == 0xff &&
        static_cast<unsigned char>(m_data[1]) == 0xfe) {
        m_kind = Kind::Utf16;
        m_at = 2;
        m_end = 2 + (size - 2) / 2 * 2;
        return true;
    }
    if (m_firstZero >= 0)
        m_end = m_firstZero;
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
// byte, so that each piece can be checked on its own. The pieces are decoded
// into one buffer, kept from piece to piece.
bool PathListLines::IsUtf8(ProgressTicker& ticker) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    std::vector<QChar> decoded(utf8.requiredSpace(kCheckChunk));
    for (std::int64_t at = m_at; at < m_end;) {
        std::int64_t end = std::min(m_end, at + kCheckChunk);
        while (end < m_end && end > at && (static_cast<unsigned char>(m_data[end]) & 0xc0) == 0x80)
            --end;
        if (end == at)
            end = std::min(m_end, at + kCheckChunk);
        utf8.appendToBuffer(decoded.data(), QByteArrayView(m_data + at, end - at));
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
    const char end = m_kind == Kind::Native ? '\0' : '\n';
    const char* begin = m_data + m_at;
    const void* newline = std::memchr(begin, end, m_end - m_at);
    const std::int64_t length = newline ? static_cast<const char*>(newline) - begin : m_end - m_at;
    const QByteArrayView bytes(begin, length);
    m_at += length + (newline ? 1 : 0);
    if (m_kind == Kind::Native)
        *line = DecodeNativePath(bytes);
    else if (m_kind == Kind::Utf8)
        *line = QString::fromUtf8(bytes);
    else
        *line = m_korean.isValid() ? m_korean.decode(bytes) : QString::fromLatin1(bytes);
    return true;
}

bool PathListLines::Next(QString* line) {
    if (!NextLine(line))
        return false;
    if (m_kind == Kind::Native)
        return true;              // a record is a path's bytes: nothing in it is dropped
    line->remove(QChar(0xfeff));  // a byte-order mark inside the text is no part of a name
    if (line->trimmed().isEmpty())
        line->clear();
    return true;
}
