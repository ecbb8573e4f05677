#pragma once

#include <QByteArray>
#include <QString>

#include "PresetStep.h"

// A preset file is one JSON document, made to be read and edited by hand:
//   {"version": 1, "name": "...", "steps": [{"command": "replace",
//    "find": "IMG", "replace-with": "사진"}, ...]}
// Each step names its command by key and its answers by the names in
// StepCommands.cpp; a choice from a list by its name ("place": "before").
inline constexpr int kPresetVersion = 1;

QByteArray PresetToJson(const QString& name, const StepSequence& steps);

struct ParsedPreset {
    QString name;
    StepSequence steps;
    // Not empty: what is wrong with the file, in Korean; no step may be used.
    QString problem;
};
ParsedPreset PresetFromJson(const QByteArray& bytes);
