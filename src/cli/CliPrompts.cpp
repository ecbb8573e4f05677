#include "CliPrompts.h"

#include <signal.h>
#include <unistd.h>
#include <cstdio>

#include "CliOutput.h"

namespace {
volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}
}  // namespace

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

CliProgress::CliProgress() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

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
    return !(stoppable && g_interrupted);
}

void CliProgress::Finish() {
    if (m_drawn)
        std::fputs("\r\033[K", stderr);
    m_drawn = false;
}

void CliProgress::CatchInterrupt() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
}

bool CliProgress::Interrupted() {
    return g_interrupted != 0;
}
