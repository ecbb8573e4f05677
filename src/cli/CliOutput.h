#pragma once

#include <QByteArray>
#include <QString>

// One row of output: a planned or made rename. Plain lines read
// "old → new", with "  (status: reason)" when there is a reason; JSON lines
// are one object each: {"from", "to", "status", "reason"}. A path that is
// not UTF-8 keeps its bytes twice over in JSON: each byte that is not part
// of valid UTF-8 is written as the escape \udc80..\udcff (the byte plus
// 0xDC00, as Python's "surrogateescape" reads it), and "from_bytes" /
// "to_bytes" give the path's exact bytes in hexadecimal.
struct OutputRow {
    QString from;
    QString to;
    const char* status;  // planned, problem, renamed, failed, not-attempted
    QString reason;      // empty: none
};

class RowPrinter {
  public:
    explicit RowPrinter(bool json) : m_json(json) {}
    ~RowPrinter();
    void Print(const OutputRow& row);

  private:
    bool m_json;
    QByteArray m_buffer;
};

// A JSON string literal of a path or text, raw bytes as \udcXX.
QByteArray JsonString(const QString& text);
