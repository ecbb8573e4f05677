#pragma once

// Ctrl+C while the command line works: the first one only asks the pass to
// stop, so that the moves done are journaled and reported; a second one ends
// the program as it always would.
void CatchConsoleInterrupt();
// Whether Ctrl+C was pressed since CatchConsoleInterrupt.
bool ConsoleInterrupted();
