#include "PresetJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iterator>

#include "MessageName.h"
#include "StepCommands.h"

namespace {

const QLatin1String kCommand("command"), kFolder("folder"), kNumberStep("step");

bool Has(const char* field) {
    return field && *field;
}

// The template dialog's answers, each under its own name.
const QLatin1String kTemplate("template"), kShift("shift"), kStart("start"), kDigits("digits"),
    kPerFolder("per-folder"), kPairs("pairs"), kDedupe("dedupe");

QJsonObject TemplateToJson(const StepCommand& command, const TemplateAnswers& answers) {
    QJsonObject object{{kTemplate, answers.text}, {kShift, answers.shift},
                       {kStart, answers.start},   {kNumberStep, answers.step},
                       {kDigits, answers.digits}, {kPerFolder, answers.perFolder},
                       {kPairs, answers.pairs},   {kDedupe, answers.dedupe}};
    if (answers.missing >= 0 && answers.missing < int(command.optionNames.size()))
        object.insert(QLatin1String(command.optionField),
                      QLatin1String(command.optionNames[answers.missing]));
    return object;
}

// One field of a template step; the problem in words when it cannot be used.
QString TemplateFieldFromJson(const StepCommand& command, const QString& field,
                              const QJsonValue& value, TemplateAnswers& answers) {
    if (field == kPerFolder || field == kPairs || field == kDedupe) {
        if (!value.isBool())
            return QStringLiteral("'%1'의 값은 true나 false여야 합니다.").arg(MessageName(field));
        (field == kPairs    ? answers.pairs
         : field == kDedupe ? answers.dedupe
                            : answers.perFolder) = value.toBool();
        return {};
    }
    QString* const texts[] = {&answers.text, &answers.shift, &answers.start, &answers.step,
                              &answers.digits};
    const QLatin1String names[] = {kTemplate, kShift, kStart, kNumberStep, kDigits};
    const bool missing = field == QLatin1String(command.optionField);
    const auto* name = std::find(std::begin(names), std::end(names), field);
    if (!missing && name == std::end(names))
        return QStringLiteral("'%1' 명령에 '%2' 항목은 없습니다.")
            .arg(QLatin1String(command.key), MessageName(field));
    if (!value.isString())
        return QStringLiteral("'%1'의 값은 문자열이어야 합니다.").arg(MessageName(field));
    if (!missing) {
        *texts[name - std::begin(names)] = value.toString();
        return {};
    }
    for (size_t k = 0; k < command.optionNames.size(); ++k)
        if (value.toString() == QLatin1String(command.optionNames[k])) {
            answers.missing = int(k);
            return {};
        }
    return QStringLiteral("'%1'에 '%2'은(는) 쓸 수 없습니다.")
        .arg(MessageName(field), MessageName(value.toString()));
}

QJsonObject StepToJson(const PresetStep& step) {
    QJsonObject object{{kCommand, step.command}};
    const StepCommand* command = StepCommandNamed(step.command);
    if (!command)
        return object;
    if (command->asks == StepAsks::Template) {
        QJsonObject answers = TemplateToJson(*command, step.templateAnswers);
        answers.insert(kCommand, step.command);
        return answers;
    }
    if (Has(command->value1Field))
        object.insert(QLatin1String(command->value1Field), step.value1);
    if (Has(command->value2Field))
        object.insert(QLatin1String(command->value2Field), step.value2);
    if (Has(command->optionField) && step.option >= 0 &&
        step.option < int(command->optionNames.size()))
        object.insert(QLatin1String(command->optionField),
                      QLatin1String(command->optionNames[step.option]));
    if (command->asks == StepAsks::Folder)
        object.insert(kFolder, step.folder);
    if (command->asks == StepAsks::Checklist)
        for (size_t k = 0; k < command->optionNames.size() && k < step.ticks.size(); ++k)
            object.insert(QLatin1String(command->optionNames[k]), bool(step.ticks[k]));
    if (step.numberStep != 1)
        object.insert(kNumberStep, step.numberStep);
    return object;
}

// Reads one step; the problem in words when it cannot be used.
QString StepFromJson(const QJsonValue& value, PresetStep& step) {
    if (!value.isObject())
        return QStringLiteral("단계가 JSON 객체가 아닙니다.");
    const QJsonObject object = value.toObject();
    step.command = object.value(kCommand).toString();
    const StepCommand* command = StepCommandNamed(step.command);
    if (!command)
        return QStringLiteral("알 수 없는 명령입니다: '%1'").arg(MessageName(step.command));
    const bool number = qstrcmp(command->key, "number") == 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString field = it.key();
        const QJsonValue value = it.value();
        if (field == kCommand)
            continue;
        if (command->asks == StepAsks::Template) {
            const QString problem =
                TemplateFieldFromJson(*command, field, value, step.templateAnswers);
            if (!problem.isEmpty())
                return problem;
            continue;
        }
        if (number && field == kNumberStep) {
            if (!value.isDouble() || value.toDouble() < 1 || value.toDouble() != value.toInteger())
                return QStringLiteral("'step'은(는) 1 이상의 정수여야 합니다.");
            step.numberStep = value.toInteger();
            continue;
        }
        if (command->asks == StepAsks::Checklist) {
            size_t k = 0;
            while (k < command->optionNames.size() &&
                   field != QLatin1String(command->optionNames[k]))
                ++k;
            if (k == command->optionNames.size())
                return QStringLiteral("'%1' 명령에 '%2' 항목은 없습니다.")
                    .arg(MessageName(step.command), MessageName(field));
            if (!value.isBool())
                return QStringLiteral("'%1'의 값은 true나 false여야 합니다.")
                    .arg(MessageName(field));
            step.ticks.resize(command->optionNames.size());
            step.ticks[k] = value.toBool();
            continue;
        }
        if (!value.isString())
            return QStringLiteral("'%1'의 값은 문자열이어야 합니다.").arg(MessageName(field));
        const QString text = value.toString();
        if (Has(command->value1Field) && field == QLatin1String(command->value1Field)) {
            step.value1 = text;
        } else if (Has(command->value2Field) && field == QLatin1String(command->value2Field)) {
            step.value2 = text;
        } else if (command->asks == StepAsks::Folder && field == kFolder) {
            step.folder = text;
        } else if (Has(command->optionField) && field == QLatin1String(command->optionField)) {
            step.option = -1;
            for (size_t k = 0; k < command->optionNames.size(); ++k)
                if (text == QLatin1String(command->optionNames[k]))
                    step.option = int(k);
            if (step.option < 0)
                return QStringLiteral("'%1'에 '%2'은(는) 쓸 수 없습니다.")
                    .arg(MessageName(field), MessageName(text));
        } else {
            return QStringLiteral("'%1' 명령에 '%2' 항목은 없습니다.")
                .arg(MessageName(step.command), MessageName(field));
        }
    }
    return {};
}

}  // namespace

QByteArray PresetToJson(const QString& name, const StepSequence& steps) {
    QJsonArray array;
    for (const PresetStep& step : steps)
        array.append(StepToJson(step));
    const QJsonObject root{{QLatin1String("version"), kPresetVersion},
                           {QLatin1String("name"), name},
                           {QLatin1String("steps"), array}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ParsedPreset PresetFromJson(const QByteArray& bytes) {
    ParsedPreset preset;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        preset.problem = QStringLiteral("JSON 문서가 아니거나 손상되었습니다.");
        return preset;
    }
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != kPresetVersion) {
        preset.problem = QStringLiteral("이 프로그램이 읽을 수 있는 형식 버전(%1)이 아닙니다.")
                             .arg(kPresetVersion);
        return preset;
    }
    preset.name = root.value(QLatin1String("name")).toString();
    const QJsonValue steps = root.value(QLatin1String("steps"));
    if (!steps.isArray()) {
        preset.problem = QStringLiteral("단계 목록(steps)이 없습니다.");
        return preset;
    }
    const QJsonArray array = steps.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        PresetStep step;
        const QString problem = StepFromJson(array[i], step);
        if (!problem.isEmpty()) {
            preset.problem = QStringLiteral("%1번째 단계: %2").arg(i + 1).arg(problem);
            preset.steps.clear();
            return preset;
        }
        preset.steps.push_back(step);
    }
    return preset;
}
