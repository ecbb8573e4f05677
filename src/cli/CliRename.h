#pragma once

struct CliArguments;

// Exit statuses of the command line.
enum CliStatus { kDone = 0, kError = 1, kUsage = 2, kPlanProblems = 3, kSomeFailed = 4 };

// Adds the paths, runs the operations, and prints the plan or, with
// --apply, renames through the window's engine and journal.
int RunRename(const CliArguments& args);
