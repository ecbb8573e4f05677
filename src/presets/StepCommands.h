#pragma once

#include <QString>
#include <span>

struct Workspace;

// What a command asks, and so what its step must hold.
// Checklist: tick-box options, kept by name. Candidates: a list of proposals
// made for the rows at hand, so a step keeps nothing of it and takes the
// ticks the command proposes; its closing count is no refusal. Template: the
// dialog of "정보로 이름 짓기", kept whole in PresetStep::templateAnswers.
enum class StepAsks { Nothing, Input, Folder, Checklist, Candidates, Template };

// A name command that can be a step: its key in preset files, its handler,
// and the names its answers carry there. An empty field name: the dialog
// has no such edit (or no option list).
struct StepCommand {
    const char* key;
    void (*handler)(Workspace& ws);
    StepAsks asks;
    const char* value1Field;
    const char* value2Field;
    const char* optionField;
    // The options' names in the file, in the dialog's order; for a Checklist
    // the names of its tick boxes.
    std::span<const char* const> optionNames;
    // Each row's new name comes from that row alone, whatever the rows
    // around it: the order of the rows does not change what the step does.
    bool rowByRow = false;
};

std::span<const StepCommand> StepCommands();
// The step command whose handler this is; nullptr for every other command.
const StepCommand* StepCommandOf(void (*handler)(Workspace&));
const StepCommand* StepCommandNamed(const QString& key);
