#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <functional>

class ProgressTicker;

// The largest text file of names or paths the program reads.
inline constexpr qint64 kMaxListFileBytes = qint64{512} * 1024 * 1024;

// The one reader of path lists, for the window and the command line alike.
// Only a regular file within kMaxListFileBytes is read (a FIFO would block, a
// link to /dev/zero never end); its bytes are read whole, under the progress
// box and its Stop, and decoded a line at a time, so a list of millions of
// lines never lies in memory as text.
//
// Lines: decoded as DecodeTextFile would decode the whole file; a byte-order
// mark inside a line is dropped, and each line keeps its blanks and a CR
// before its line end. NUL-separated records: each record is a path's exact
// bytes, nothing decoded as text, nothing trimmed.
class PathListLines {
  public:
    enum class Records { Lines, NulSeparated };
    // False when the file cannot be used (Problem() says why) or the pass
    // that tells UTF-8 from CP949 was stopped through `ticker`.
    bool Open(const QString& path, ProgressTicker& ticker, Records records = Records::Lines);
    // The same for what standard input gives, called `name` in a message,
    // read whole first, within the same limit.
    bool OpenStandardInput(const QString& name, ProgressTicker& ticker,
                           Records records = Records::Lines);
    // Why the list could not be read, naming it, in Korean; empty when it was
    // read or the reading was stopped.
    const QString& Problem() const { return m_problem; }
    // The next line; false when there are no more. A blank line (nothing but
    // blanks, or an empty record) comes as an empty text: it names nothing
    // and is no path, and the caller keeps answering while a list of nothing
    // but blank lines goes by.
    bool Next(QString* line);
    // How far the reading has come, in bytes.
    std::int64_t Position() const { return m_at; }
    std::int64_t Size() const { return m_end; }

  private:
    enum class Kind { Utf16, Utf8, Korean, Native };
    // `read` gives one read's bytes as ReadSome does (RegularFile.h).
    using Reader = std::function<qint64(char* buffer, qint64 size, int* error)>;
    bool ReadWhole(const Reader& read, const QString& name, ProgressTicker& ticker);
    bool Start(ProgressTicker& ticker, Records records);
    bool NextLine(QString* line);
    bool IsUtf8(ProgressTicker& ticker);
    bool Fail(const QString& name, int error);

    QByteArray m_bytes;  // the list as read
    const char* m_data = nullptr;
    std::int64_t m_at = 0;
    std::int64_t m_end = 0;
    std::int64_t m_firstZero = -1;  // where the first zero byte was read, if any
    Kind m_kind = Kind::Utf8;
    QStringDecoder m_korean;
    QString m_problem;
};
