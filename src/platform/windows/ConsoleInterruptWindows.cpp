#include "ConsoleInterrupt.h"

#include <windows.h>
#include <atomic>

namespace {
std::atomic<bool> g_interrupted{false};

// Runs on a thread the system starts. Answering FALSE hands the event on to
// the default handler, which ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    return g_interrupted.exchange(true) ? FALSE : TRUE;
}
}  // namespace

void CatchConsoleInterrupt() {
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool ConsoleInterrupted() {
    return g_interrupted.load();
}
