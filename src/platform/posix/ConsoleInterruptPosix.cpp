#include "ConsoleInterrupt.h"

#include <signal.h>

namespace {
volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}
}  // namespace

void CatchConsoleInterrupt() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
}

bool ConsoleInterrupted() {
    return g_interrupted != 0;
}
