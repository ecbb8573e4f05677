#pragma once

#include <cstddef>

#include "PresetStep.h"

struct StepCommand;
struct Workspace;

// Runs a step command's handler as the user asked for it, through the
// window's own prompts, and adds it to `sequence` when it ran: a command
// whose dialog was cancelled is no step.
void RunAndRecord(Workspace& ws, const StepCommand& command, StepSequence& sequence);

// Runs the steps in order, each handler answered from its step, exactly as
// if the user ran them one by one. Stops at the first step that cannot run
// as written (an unknown command, a question the step has no answer for) or
// that ends with a message, such as a wrong number. Returns how many steps
// ran: all of them, or the number before the one that stopped.
size_t RunSteps(Workspace& ws, const StepSequence& steps);
