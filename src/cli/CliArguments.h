#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "PresetStep.h"

// What the command line asked for.
struct CliArguments {
    enum class Mode { Rename, Undo, History, Help, Version };
    Mode mode = Mode::Rename;
    QStringList paths;      // as given, relative ones not yet resolved
    QStringList fromFiles;  // "-" for standard input
    bool nulSeparated = false;
    bool folders = false;
    bool apply = false;
    bool json = false;
    // The operations in the order given; a preset's steps stand where it was named.
    StepSequence steps;
    // Not empty: the usage error, in Korean (exit status 2).
    QString problem;
    // Not empty: a preset that could not be read (exit status 1).
    QString presetProblem;
};

// Reads argv as the system gave it: texts keep their bytes (see NativePath.h).
CliArguments ParseArguments(int argc, char** argv);
// The same for the arguments after the program's name, as text.
CliArguments ParseArguments(const QStringList& args);

// The text of --help.
QString UsageText();
