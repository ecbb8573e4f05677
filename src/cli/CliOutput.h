#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// How the command line writes a text to a terminal, the one way for every
// name it prints (rows, messages, the history, the progress line): the
// text's exact bytes (see NativePath.h), except that each control character
// (C0, DEL, C1) and each bidirectional control (U+061C, U+200E/F,
// U+202A–202E, U+2066–2069, U+2028/9) is written as a backslash escape, as
// `ls --escape` shows a name: \a \b \t \n \v \f \r by name, others as
// the octal value of each of their UTF-8 bytes (ESC is \033, U+202E is
// \342\200\256). In a name a backslash is written \\, so that what is
// shown reads back to one name only. A message keeps its own line breaks,
// and the names inside it are escaped where it is built (MessageNameStyle).
// Bytes that are not UTF-8 are written as they are.
enum class TerminalUse : bool { Name, Message };
QByteArray TerminalText(QStringView text, TerminalUse use = TerminalUse::Name);

// A name inside a message, as TerminalText writes a name but kept as text:
// the command line's MessageNameStyle (MessageName.h), set before anything
// else runs. A row's reason in JSON holds its names so escaped too.
QString TerminalNameInMessage(const QString& name);

// One row of output: a planned or made rename. Plain lines read
// "old → new", with "  (status: reason)" when there is a reason, each shown
// through TerminalText; JSON lines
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

// Rows written to standard output. When that is the null device nobody
// reads them, and no row text is made.
class RowPrinter {
  public:
    explicit RowPrinter(bool json);
    ~RowPrinter();
    // False when rows go nowhere: a caller may skip gathering them.
    bool Shown() const { return m_shown; }
    void Print(const OutputRow& row);

  private:
    bool m_json;
    bool m_shown;
    QByteArray m_buffer;
};

// Ends the program with `status` once standard output and error are
// written out. The memory of a run is left to the system, which takes it
// back at once, where freeing a million rows one by one takes a while; only
// for when every file the run wrote is closed.
[[noreturn]] void ExitKeepingMemory(int status);

// A JSON string literal of a path or text, raw bytes as \udcXX.
QByteArray JsonString(const QString& text);
