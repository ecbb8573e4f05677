#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <cstdint>

class ProgressTicker;

// The lines of a path list file, read one at a time from the file mapped
// into memory: a list of millions of lines never lies in memory as text.
// Decoded as DecodeTextFile would decode the whole file; lines empty or
// blank are left out, a byte-order mark inside a line is dropped, and each
// line keeps its blanks and a CR before its line end.
class PathListLines {
  public:
    // False when the file cannot be opened and mapped. `ticker` hears of the
    // pass that tells UTF-8 from CP949 and may stop it (then false as well).
    bool Open(const QString& path, ProgressTicker& ticker);
    // The next line; false when there are no more.
    bool Next(QString* line);
    // How far the reading has come, in bytes.
    std::int64_t Position() const { return m_at; }
    std::int64_t Size() const { return m_end; }

  private:
    enum class Kind { Utf16, Utf8, Korean };
    bool NextLine(QString* line);
    bool IsUtf8(ProgressTicker& ticker);

    QFile m_file;
    const char* m_data = nullptr;
    std::int64_t m_at = 0;
    std::int64_t m_end = 0;
    Kind m_kind = Kind::Utf8;
    QStringDecoder m_korean;
};
