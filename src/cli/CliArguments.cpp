#include "CliArguments.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "InfoNaming.h"
#include "MessageName.h"
#include "NameTemplate.h"
#include "NativePath.h"
#include "PresetStore.h"
#include "StepAnswers.h"
#include "StepCommands.h"

namespace {

// Names of the --case choices, and the option of "대소문자 바꾸기" each takes.
struct CaseName {
    const char* name;
    int option;
};
constexpr CaseName kCaseNames[] = {
    {"upper", 0},      {"lower", 1},      {"title", 2},     {"name-upper", 0},
    {"name-lower", 1}, {"name-title", 2}, {"ext-upper", 3}, {"ext-lower", 4},
    {"ext-title", 5},  {"all-upper", 6},  {"all-lower", 7}, {"all-title", 8},
};

class Reader {
  public:
    explicit Reader(QStringList args) : m_args(std::move(args)) {}
    bool AtEnd() const { return m_next >= m_args.size(); }
    QString Next() { return m_args[m_next++]; }
    bool NextIs(const QString& text) const { return !AtEnd() && m_args[m_next] == text; }
    // The `count` values of `option`; false (and the problem) when too few are left.
    bool Values(const QString& option, int count, QStringList& values, QString& problem) {
        if (m_args.size() - m_next < count) {
            problem = QStringLiteral("%1에는 값이 %2개 필요합니다.").arg(option).arg(count);
            return false;
        }
        values = m_args.mid(m_next, count);
        m_next += count;
        return true;
    }

  private:
    QStringList m_args;
    qsizetype m_next = 0;
};

PresetStep Step(const char* command, const QString& value1 = {}, const QString& value2 = {},
                int option = 0) {
    PresetStep step;
    step.command = QString::fromLatin1(command);
    step.value1 = value1;
    step.value2 = value2;
    step.option = option;
    return step;
}

// A preset by name from the window's folder, or a file by its path.
void AddPreset(CliArguments& args, const QString& nameOrFile) {
    const bool isFile = nameOrFile.contains(u'/') || nameOrFile.endsWith(QLatin1String(".json"));
    const PresetStore store;
    if (!isFile && (!PresetStore::NameProblem(nameOrFile).isEmpty() || !store.Exists(nameOrFile))) {
        args.problem = QStringLiteral("'%1' 프리셋이 없습니다. (%2)")
                           .arg(MessageName(nameOrFile), MessageName(store.Folder()));
        return;
    }
    const LoadedPreset preset = LoadPresetFile(isFile ? nameOrFile : store.PathOf(nameOrFile));
    if (!preset.problem.isEmpty()) {
        args.presetProblem = preset.problem;
        return;
    }
    args.steps.insert(args.steps.end(), preset.steps.begin(), preset.steps.end());
}

// The missing-field mode named on the command line, as the preset file names it.
int MissingMode(const QString& name) {
    const auto names = StepCommandNamed(QStringLiteral("name-from-info"))->optionNames;
    for (size_t k = 0; k < names.size(); ++k)
        if (name == QLatin1String(names[k]))
            return int(k);
    return -1;
}

// --template and the dialog's answers after it; the dialog's defaults for the rest.
void ReadTemplate(CliArguments& args, Reader& reader, const QString& text) {
    PresetStep step = Step("name-from-info");
    TemplateAnswers& answers = step.templateAnswers;
    answers.text = text;
    QString& problem = args.problem;
    QStringList v;
    // The texts are checked as the dialog's are, when the step runs.
    const std::pair<const char*, QString*> texts[] = {{"--shift", &answers.shift},
                                                      {"--start", &answers.start},
                                                      {"--step", &answers.step},
                                                      {"--digits", &answers.digits}};
    for (bool more = true; more && problem.isEmpty();) {
        more = false;
        for (const auto& [option, into] : texts)
            if (reader.NextIs(QLatin1String(option))) {
                if (reader.Values(reader.Next(), 1, v, problem))
                    *into = v[0];
                more = true;
            }
        if (reader.NextIs(QStringLiteral("--per-folder"))) {
            reader.Next();
            answers.perFolder = more = true;
        } else if (reader.NextIs(QStringLiteral("--no-pairs"))) {
            reader.Next();
            answers.pairs = false;
            more = true;
        } else if (reader.NextIs(QStringLiteral("--no-dedupe"))) {
            reader.Next();
            answers.dedupe = false;
            more = true;
        } else if (reader.NextIs(QStringLiteral("--missing"))) {
            if (reader.Values(reader.Next(), 1, v, problem)) {
                answers.missing = MissingMode(v[0]);
                if (answers.missing < 0)
                    problem =
                        QStringLiteral("--missing에는 keep, modified, empty 중 하나를 주십시오.");
            }
            more = true;
        }
    }
    if (!problem.isEmpty())
        return;
    // The dialog's own check of the answers, before anything is added.
    TemplateRequest request;
    request.m_strTemplate = answers.text;
    request.m_strShift = answers.shift;
    request.m_strStart = answers.start;
    request.m_strStep = answers.step;
    request.m_strDigits = answers.digits;
    const std::variant<TemplateOptions, QString> options = TemplateOptionsFrom(request);
    if (const QString* wrong = std::get_if<QString>(&options)) {
        problem = *wrong;
        return;
    }
    if (const auto parsed = ParseNameTemplate(answers.text);
        const QString* wrong = std::get_if<QString>(&parsed)) {
        problem = *wrong;
        return;
    }
    args.steps.push_back(step);
}

// One operation; false when `option` is none.
bool ReadOperation(CliArguments& args, Reader& reader, const QString& option) {
    QStringList v;
    QString& problem = args.problem;
    if (option == QLatin1String("--preset")) {
        if (reader.Values(option, 1, v, problem))
            AddPreset(args, v[0]);
    } else if (option == QLatin1String("--template")) {
        if (reader.Values(option, 1, v, problem))
            ReadTemplate(args, reader, v[0]);
    } else if (option == QLatin1String("--replace")) {
        if (reader.Values(option, 2, v, problem))
            args.steps.push_back(Step("replace", v[0], v[1]));
    } else if (option == QLatin1String("--prepend")) {
        if (reader.Values(option, 1, v, problem))
            args.steps.push_back(Step("prepend", v[0]));
    } else if (option == QLatin1String("--append")) {
        if (reader.Values(option, 1, v, problem))
            args.steps.push_back(Step("append", v[0]));
    } else if (option == QLatin1String("--regex")) {
        if (reader.Values(option, 2, v, problem)) {
            const bool whole = reader.NextIs(QStringLiteral("--whole-name"));
            if (whole)
                reader.Next();
            if (const std::optional<QString> wrong = PatternProblem(v[0]))
                problem = QStringLiteral("--regex: %1").arg(*wrong);
            else
                args.steps.push_back(Step("regex", v[0], v[1], whole ? 1 : 0));
        }
    } else if (option == QLatin1String("--case")) {
        if (reader.Values(option, 1, v, problem)) {
            const auto* it =
                std::find_if(std::begin(kCaseNames), std::end(kCaseNames),
                             [&](const CaseName& c) { return v[0] == QLatin1String(c.name); });
            if (it == std::end(kCaseNames))
                problem = QStringLiteral("--case에는 upper, lower, title 중 하나를 주십시오.");
            else
                args.steps.push_back(Step("case", {}, {}, it->option));
        }
    } else if (option == QLatin1String("--nfc")) {
        PresetStep step = Step("compose-nfc");
        step.ticks = {reader.NextIs(QStringLiteral("--jamo"))};
        if (step.ticks[0])
            reader.Next();
        args.steps.push_back(step);
    } else if (option == QLatin1String("--fix-hangul")) {
        args.steps.push_back(Step("fix-broken-hangul"));
    } else if (option == QLatin1String("--dedupe")) {
        args.steps.push_back(Step("dedupe"));
    } else if (option == QLatin1String("--hanja")) {
        args.steps.push_back(Step("hanja-to-hangul"));
    } else if (option == QLatin1String("--romanize")) {
        // The window's defaults: capitals on, hyphens and surname spellings off.
        PresetStep step = Step("romanize");
        step.ticks = {true, false, false};
        for (;;) {
            if (reader.NextIs(QStringLiteral("--no-capitals")))
                step.ticks[0] = false;
            else if (reader.NextIs(QStringLiteral("--hyphens")))
                step.ticks[1] = true;
            else if (reader.NextIs(QStringLiteral("--surnames")))
                step.ticks[2] = true;
            else
                break;
            reader.Next();
        }
        args.steps.push_back(step);
    } else if (option == QLatin1String("--ext")) {
        if (reader.Values(option, 1, v, problem))
            args.steps.push_back(Step("ext-change", v[0]));
    } else if (option == QLatin1String("--number")) {
        if (!reader.Values(option, 3, v, problem))
            return true;
        const std::optional<std::int64_t> start = WholeNumber(v[0]), step = WholeNumber(v[1]),
                                          digits = WholeNumber(v[2]);
        if (!start || !step || !digits) {
            problem = QStringLiteral(
                "--number 시작값 증가값 자리수: 세 값 모두 정수로 적어 "
                "주십시오.");
            return true;
        }
        for (const std::optional<QString>& wrong :
             {StartProblem(*start), StepProblem(*step), DigitsProblem(*digits)})
            if (wrong) {
                problem = QStringLiteral("--number: %1").arg(*wrong);
                return true;
            }
        bool before = false, perFolder = false;
        while (reader.NextIs(QStringLiteral("--before")) ||
               reader.NextIs(QStringLiteral("--per-folder")))
            (reader.Next() == QLatin1String("--before") ? before : perFolder) = true;
        PresetStep numbered = Step("number", v[2], v[0], (before ? 1 : 0) + (perFolder ? 2 : 0));
        numbered.numberStep = *step;
        args.steps.push_back(numbered);
    } else {
        return false;
    }
    return true;
}

}  // namespace

CliArguments ParseArguments(int argc, char** argv) {
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.push_back(DecodeNativePath(QByteArrayView(argv[i])));
    return ParseArguments(given);
}

CliArguments ParseArguments(const QStringList& given) {
    CliArguments args;
    Reader reader(given);
    bool onlyPaths = false;
    if (reader.NextIs(QStringLiteral("undo")) || reader.NextIs(QStringLiteral("history"))) {
        args.mode = reader.Next() == QLatin1String("undo") ? CliArguments::Mode::Undo
                                                           : CliArguments::Mode::History;
        if (args.mode == CliArguments::Mode::History && reader.NextIs(QStringLiteral("--json")))
            args.json = reader.Next() == QLatin1String("--json");
        if (!reader.AtEnd())
            args.problem = QStringLiteral("'%1' 뒤에는 아무것도 주지 않습니다.")
                               .arg(args.mode == CliArguments::Mode::Undo ? "undo" : "history");
        return args;
    }
    while (!reader.AtEnd() && args.problem.isEmpty() && args.presetProblem.isEmpty()) {
        const QString arg = reader.Next();
        if (onlyPaths || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            args.paths.push_back(arg);
        } else if (arg == QLatin1String("--")) {
            onlyPaths = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            args.mode = CliArguments::Mode::Help;
            return args;
        } else if (arg == QLatin1String("--version")) {
            args.mode = CliArguments::Mode::Version;
            return args;
        } else if (arg == QLatin1String("--apply")) {
            args.apply = true;
        } else if (arg == QLatin1String("--json")) {
            args.json = true;
        } else if (arg == QLatin1String("--folders")) {
            args.folders = true;
        } else if (arg == QLatin1String("-0")) {
            args.nulSeparated = true;
        } else if (arg == QLatin1String("--from")) {
            QStringList v;
            if (reader.Values(arg, 1, v, args.problem))
                args.fromFiles.push_back(v[0]);
        } else if (!ReadOperation(args, reader, arg)) {
            args.problem = QStringLiteral("알 수 없는 옵션입니다: %1").arg(MessageName(arg));
        }
    }
    if (args.problem.isEmpty() && args.presetProblem.isEmpty() && args.paths.isEmpty() &&
        args.fromFiles.isEmpty())
        args.problem = QStringLiteral("이름을 바꿀 파일이나 폴더를 주십시오.");
    return args;
}
