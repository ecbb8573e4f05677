#pragma once

#include <QString>
#include <vector>

// One step of a sequence: a name command and the answer given to its one
// dialog (the parameter dialog or the folder picker), if it asks anything.
struct PresetStep {
    QString command;  // the command's key, such as "replace"
    QString value1;
    QString value2;
    int option = 0;
    QString folder;  // the folder picked, for the command that picks one
    // "번호 붙이기" counts by one in the window; a hand-written step or the
    // command line may count by more.
    qint64 numberStep = 1;
    // The tick boxes of a checklist, in the dialog's order.
    std::vector<bool> ticks;

    bool operator==(const PresetStep&) const = default;
};

using StepSequence = std::vector<PresetStep>;
