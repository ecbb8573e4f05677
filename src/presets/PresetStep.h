#pragma once

#include <QString>
#include <vector>

// The answers of the template dialog of "정보로 이름 짓기", as it gave them
// (numbers as typed: the command reads and checks them when it runs).
struct TemplateAnswers {
    QString text;
    QString shift;  // time correction, "+9:00"
    QString start = QStringLiteral("1");
    QString step = QStringLiteral("1");
    QString digits = QStringLiteral("3");
    bool perFolder = false;
    int missing = 0;  // in the order of MissingFieldTexts()
    bool pairs = true;
    bool dedupe = true;  // "이름이 겹치면 _1, _2 붙이기"

    bool operator==(const TemplateAnswers&) const = default;
};

// One step of a sequence: a name command and the answer given to its one
// dialog (the parameter dialog, the folder picker or the template dialog), if
// it asks anything.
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
    // The template dialog's answers, for "정보로 이름 짓기".
    TemplateAnswers templateAnswers;

    bool operator==(const PresetStep&) const = default;
};

using StepSequence = std::vector<PresetStep>;
