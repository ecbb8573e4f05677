#include "CliPrompts.h"

#include <cstdio>

#include "CliOutput.h"
#include "ConsoleInterrupt.h"
#include "StandardStreams.h"

void PrintError(const QString& text) {
    const QByteArray bytes = TerminalText(text, TerminalUse::Message);
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
    std::fputc('\n', stderr);
}

int CliPrompts::MessageBox(const QString& text, Buttons buttons, const QString&) {
    // The one yes-or-no question on this path is adding's folder question.
    if (buttons == Buttons::YesNo)
        return m_folders ? IDYES : IDNO;
    if (buttons == Buttons::OkCancel) {
        m_confirmed = true;
        return IDOK;
    }
    m_messages.push_back(text);
    return IDOK;
}

int CliPrompts::RunInput(InputRequest&) {
    return IDCANCEL;  // every operation answers its own dialog
}

QStringList CliPrompts::TakeMessages() {
    QStringList taken;
    taken.swap(m_messages);
    return taken;
}

CliProgress::CliProgress() : m_terminal(StandardErrorIsTerminal()) {}

bool CliProgress::Report(const QString& text, std::int64_t done, std::int64_t total,
                         bool stoppable) {
    if (m_terminal && (!m_shown.isValid() || m_shown.elapsed() >= 100)) {
        m_shown.start();
        QString line = text;
        if (total > 0 && !text.contains(u'/'))
            line += QStringLiteral(" %1 / %2").arg(GroupedCount(done), GroupedCount(total));
        const QByteArray bytes = "\r\033[K" + TerminalText(line);
        std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
        std::fflush(stderr);
        m_drawn = true;
    }
    return !(stoppable && ConsoleInterrupted());
}

void CliProgress::Finish() {
    if (m_drawn)
        std::fputs("\r\033[K", stderr);
    m_drawn = false;
}

void CliProgress::CatchInterrupt() {
    CatchConsoleInterrupt();
}

bool CliProgress::Interrupted() {
    return ConsoleInterrupted();
}
