// Steps recorded from the commands, written to preset files and run again.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>

#include <QRegularExpression>
#include "Columns.h"

#include "PresetCommands.h"
#include "PresetJson.h"
#include "PresetStore.h"
#include "StepCommands.h"
#include "StepRunner.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {

// Converts a UTF-8 literal, so the Hangul and Latin-1-looking names in the tests reach Qt
// unchanged.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Builds a recorded step by hand; left-out values are empty strings and option 0, which is how the
// steps that ask nothing are written in the tests below.
PresetStep Step(const char* command, const char* v1 = "", const char* v2 = "", int option = 0) {
    PresetStep step;
    step.command = QString::fromLatin1(command);
    step.value1 = U(v1);
    step.value2 = U(v2);
    step.option = option;
    return step;
}

// Three rows: one in /p and two sharing /p/sub. Between them they have spaces and parentheses, an
// underscore, a double extension and a Hangul name, so each step meets more than one kind of name.
void AddRows(TestWorkspace& t) {
    for (const char* path : {"/p/IMG 01 (a).JPG", "/p/sub/Photo_7.txt", "/p/sub/노트.tar.gz"})
        t.AddEntry(U(path));
}

// Every command that can be a step: answered by hand once, then run again
// from what was recorded, on the same rows, to the same names.
TEST(Steps, EveryStepCommandReplaysToTheNamesItMade) {
    // Each command gets its own workspace and rows, so what one command changes never reaches the
    // next; SCOPED_TRACE names the command in any failure.
    for (const StepCommand& command : StepCommands()) {
        SCOPED_TRACE(command.key);
        TestWorkspace t;
        AddRows(t);
        // The last option of each list; deleting from the end takes no start.
        const bool fromEnd = qstrcmp(command.key, "delete-range") == 0;
        // Gives the two text answers and picks the last entry of the command's option list, an
        // index one below the list's size.
        if (command.asks == StepAsks::Input)
            t.prompts.AnswerInput(U(fromEnd ? "0" : "1"), U("3"),
                                  int(command.optionNames.size()) - 1);
        // The picker answer is a real folder, so a folder step has somewhere that exists to record
        // and replay.
        if (command.asks == StepAsks::Folder)
            t.prompts.folderAnswers.push_back(QDir::tempPath());  // a folder that exists
        // Every tick box ticked, whatever it starts as.
        if (command.asks == StepAsks::Checklist)
            t.prompts.AnswerChecklist(std::vector<bool>(command.optionNames.size(), true));
        // Every answer of the template dialog away from its default.
        if (command.asks == StepAsks::Template)
            t.prompts.AnswerTemplate(U("{이름}_{번호}"), [](TemplateRequest& request) {
                request.m_strShift = U("+9:00");
                request.m_strStart = U("7");
                request.m_strStep = U("5");
                request.m_strDigits = U("2");
                request.m_bPerFolder = true;
                request.m_nMissing = 2;
                request.m_bPairs = false;
            });
        // A name for the mending to propose: 회의록.hwp read as Latin-1.
        const bool proposes = command.asks == StepAsks::Candidates;
        // The extra row gives the Candidates command a name to propose, and accepting the
        // checklist takes that proposal.
        if (proposes) {
            t.AddEntry(U("/p/È¸ÀÇ·Ï.hwp"));
            t.prompts.AcceptChecklist();
        }
        // RunAndRecord appends to the sequence only when the command finishes; exactly one entry
        // means the answered dialog became one step.
        StepSequence sequence;
        RunAndRecord(t.ws, command, sequence);
        ASSERT_EQ(sequence.size(), 1u);
        EXPECT_EQ(sequence[0].command, QLatin1String(command.key));
        // The names and folders made by hand are kept to compare with the replay, which starts
        // from fresh rows.
        const QStringList names = t.Column(ColNewName), folders = t.Column(ColFolder);

        // The replay workspace has the same rows in the same order, but no prompt answers are
        // queued.
        TestWorkspace again;
        AddRows(again);
        if (proposes)
            again.AddEntry(U("/p/È¸ÀÇ·Ï.hwp"));
        // The steps pass through the file format and back, so what replays is what a preset file
        // would hold; they must equal the recorded steps field for field.
        const ParsedPreset parsed = PresetFromJson(PresetToJson(U("p"), sequence));
        ASSERT_TRUE(parsed.problem.isEmpty()) << parsed.problem.toStdString();
        ASSERT_EQ(parsed.steps, sequence);
        // RunSteps returns how many steps ran before any stop, so 1 here means the single step
        // finished.
        EXPECT_EQ(RunSteps(again.ws, parsed.steps), 1u);
        EXPECT_EQ(again.Column(ColNewName), names);
        EXPECT_EQ(again.Column(ColFolder), folders);
        EXPECT_TRUE(again.prompts.inputs.empty());  // nothing was asked of the user
        EXPECT_TRUE(again.prompts.checklists.empty());
        EXPECT_TRUE(again.prompts.previews.empty());
    }
}

// A step is recorded only when its command runs to the end. A cancelled input, a refused answer
// and a cancelled folder picker add nothing, but a command that asks nothing is recorded.
TEST(Steps, ACancelledOrRefusedDialogIsNoStep) {
    TestWorkspace t;
    AddRows(t);
    StepSequence sequence;
    t.prompts.CancelInput();
    RunAndRecord(t.ws, *StepCommandNamed(U("replace")), sequence);
    // The first answer "0" is refused because it asks for zero digits; the refusal shows one
    // message and records no step.
    t.prompts.AnswerInput(U("0"), U("1"));  // no digits: refused with a message
    RunAndRecord(t.ws, *StepCommandNamed(U("number")), sequence);
    EXPECT_EQ(t.prompts.messages.size(), 1u);
    // No folder answer is queued, so the picker comes back cancelled.
    RunAndRecord(t.ws, *StepCommandNamed(U("unify-folder")), sequence);  // picker cancelled
    EXPECT_TRUE(sequence.empty());
    RunAndRecord(t.ws, *StepCommandNamed(U("keep-digits")), sequence);  // asks nothing
    EXPECT_EQ(sequence.size(), 1u);
}

// Digits "0" fails the first step with a message. RunSteps then returns 0, and the prepend after
// it never runs, so the names stay as they were.
TEST(Steps, AStepEndingInAMessageStopsTheRest) {
    TestWorkspace t;
    AddRows(t);
    const QStringList before = t.Column(ColNewName);
    const StepSequence steps = {Step("number", "0", "1"), Step("prepend", "x")};
    EXPECT_EQ(RunSteps(t.ws, steps), 0u);
    EXPECT_EQ(t.Column(ColNewName), before);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text, U("자리수 입력이 잘못되었습니다."));
}

// numberStep sets the step between numbers. With value1 "3" as the digits, value2 "5" as the start
// and option 1 placing the number before the name, the rows get 5, 15 and 25, padded to 005, 015
// and 025.
TEST(Steps, NumbersCountByTheStepsOwnStep) {
    TestWorkspace t;
    AddRows(t);
    PresetStep step = Step("number", "3", "5", 1);
    step.numberStep = 10;
    EXPECT_EQ(RunSteps(t.ws, {step}), 1u);
    EXPECT_EQ(t.Column(ColNewName),
              QStringList({U("005IMG 01 (a).JPG"), U("015Photo_7.txt"), U("025노트.tar.gz")}));
}

// Five kinds of step go into one file: two text values, an option, a numberStep, a folder and a
// step with no values. Reading the file back must give the same name and an equal sequence.
TEST(PresetFiles, AFileReadsBackAsItsSteps) {
    PresetStep numbers = Step("number", "6", "1", 1);
    numbers.numberStep = 2;
    PresetStep folder = Step("unify-folder");
    folder.folder = U("/사진/2026");
    const StepSequence steps = {Step("replace", "IMG", "사진"), Step("case", "", "", 7), numbers,
                                folder, Step("compose-nfc")};
    // Checking the raw JSON text shows that options are written as names rather than numbers: case
    // option 7 as "all-lower" and number option 1 as "before".
    const QByteArray json = PresetToJson(U("주간"), steps);
    // Readable by hand: keys and choices by name.
    EXPECT_TRUE(json.contains("\"replace-with\": \"사진\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"change\": \"all-lower\""));
    EXPECT_TRUE(json.contains("\"place\": \"before\""));
    EXPECT_TRUE(json.contains("\"version\": 1"));
    const ParsedPreset parsed = PresetFromJson(json);
    EXPECT_TRUE(parsed.problem.isEmpty());
    EXPECT_EQ(parsed.name, U("주간"));
    EXPECT_EQ(parsed.steps, steps);
}

TEST(PresetFiles, ATemplateStepIsWrittenByNameAndRunsAsTheDialogDid) {
    PresetStep step = Step("name-from-info");
    // The answers are given in this order: template text, shift, start, step, digits, per-folder,
    // missing, pairs and dedupe. The missing value 1 is written as "modified".
    step.templateAnswers = {
        U("{이름}_{번호}"), U("-0:30"), U("7"), U("5"), U("2"), true, 1, false, false};
    const QByteArray json = PresetToJson(U("t"), {step});
    for (const char* field :
         {"\"template\": \"{이름}_{번호}\"", "\"shift\": \"-0:30\"", "\"start\": \"7\"",
          "\"step\": \"5\"", "\"digits\": \"2\"", "\"per-folder\": true",
          "\"missing\": \"modified\"", "\"pairs\": false", "\"dedupe\": false"})
        EXPECT_TRUE(json.contains(field)) << field << json.toStdString();
    const ParsedPreset parsed = PresetFromJson(json);
    EXPECT_TRUE(parsed.problem.isEmpty()) << parsed.problem.toStdString();
    EXPECT_EQ(parsed.steps, StepSequence({step}));

    // Fields left out take the dialog's defaults.
    const ParsedPreset byHand = PresetFromJson(
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", "
        "\"template\": \"{번호}-{이름}\"}]}");
    ASSERT_TRUE(byHand.problem.isEmpty()) << byHand.problem.toStdString();
    TestWorkspace t;
    AddRows(t);
    EXPECT_EQ(RunSteps(t.ws, byHand.steps), 1u);
    EXPECT_EQ(t.Column(ColNewName),
              QStringList({U("001-IMG 01 (a).JPG"), U("002-Photo_7.txt"), U("003-노트.tar.gz")}));

    // "dedupe" numbers what the template left clashing; a preset file names it so.
    const ParsedPreset numbered = PresetFromJson(
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", "
        "\"template\": \"x\", \"dedupe\": false}, {\"command\": \"dedupe\"}]}");
    ASSERT_TRUE(numbered.problem.isEmpty()) << numbered.problem.toStdString();
    EXPECT_FALSE(numbered.steps[0].templateAnswers.dedupe);
    TestWorkspace clashing;
    AddRows(clashing);
    clashing.SetNames({U("a.txt"), U("b.txt"), U("c.txt")});
    EXPECT_EQ(RunSteps(clashing.ws, {numbered.steps[0]}), 1u);
    EXPECT_EQ(clashing.Column(ColNewName), QStringList({U("x.txt"), U("x.txt"), U("x.txt")}));
    EXPECT_EQ(RunSteps(clashing.ws, {numbered.steps[1]}), 1u);
    EXPECT_EQ(clashing.Column(ColNewName), QStringList({U("x.txt"), U("x.txt"), U("x_1.txt")}));
    // A template step built in code keeps its default answers, and under those the clash is
    // numbered by the step itself, with no separate dedupe step.
    PresetStep plain = Step("name-from-info");
    plain.templateAnswers.text = U("같음");
    TestWorkspace same;
    AddRows(same);
    same.SetNames({U("a.txt"), U("b.txt"), U("c.txt")});
    EXPECT_EQ(RunSteps(same.ws, {plain}), 1u);
    // Rows 2 and 3 share a folder; row 1 is alone in its own.
    EXPECT_EQ(same.Column(ColNewName),
              QStringList({U("같음.txt"), U("같음.txt"), U("같음_1.txt")}));

    // The template's own error, when the step runs: its message, and nothing changes.
    TestWorkspace bad;
    AddRows(bad);
    const QStringList before = bad.Column(ColNewName);
    PresetStep unknown = Step("name-from-info");
    // An unknown field in the template fails only when the step runs. RunSteps returns 0, the
    // names are untouched, and the one message names the field.
    unknown.templateAnswers.text = U("{없는항목}");
    EXPECT_EQ(RunSteps(bad.ws, {unknown}), 0u);
    EXPECT_EQ(bad.Column(ColNewName), before);
    ASSERT_EQ(bad.prompts.messages.size(), 1u);
    EXPECT_TRUE(bad.prompts.messages[0].text.contains(U("없는항목")))
        << bad.prompts.messages[0].text.toStdString();
}

TEST(PresetFiles, ADamagedOrUnknownFileGivesAReasonAndNoSteps) {
    // Each entry breaks one rule. They include empty text, cut-off JSON, a non-object top level, a
    // missing, unknown or string version, missing steps, an unknown command, a misspelled key, a
    // wrongly typed value, an unknown choice, a zero step, a non-object step, and a key the
    // command does not take.
    const char* const kBad[] = {
        "",
        "{\"version\": 1, \"steps\": [",
        "[1, 2]",
        "{\"steps\": []}",
        "{\"version\": 2, \"steps\": []}",
        "{\"version\": \"1\", \"steps\": []}",
        "{\"version\": 1}",
        "{\"version\": 1, \"steps\": [{\"command\": \"shred\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"replace\", \"fnd\": \"a\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"replace\", \"find\": 3}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"number\", \"place\": \"middle\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"number\", \"step\": 0}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"prepend\", \"text\": \"a\"}, 7]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", \"templat\": \"a\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", \"start\": 1}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", \"pairs\": \"no\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", \"missing\": \"x\"}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"name-from-info\", \"dedupe\": 1}]}",
        "{\"version\": 1, \"steps\": [{\"command\": \"dedupe\", \"text\": \"a\"}]}",
    };
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        const ParsedPreset parsed = PresetFromJson(text);
        // A bad file must give a reason and no steps at all, never the steps that came before the
        // fault.
        EXPECT_FALSE(parsed.problem.isEmpty());
        EXPECT_TRUE(parsed.steps.empty());
    }
}

TEST(PresetFiles, TheStoreSavesWholeListsAndRemoves) {
    TestDir dir;
    // The store lists nothing until something is saved. Save returns an empty string on success
    // and a problem text otherwise.
    const PresetStore store(dir / "presets");
    EXPECT_TRUE(store.Names().isEmpty());
    EXPECT_TRUE(store.Save(U("b 주간"), {Step("prepend", "x")}).isEmpty());
    EXPECT_TRUE(store.Save(U("a"), {Step("keep-digits")}).isEmpty());
    // "a" was saved after "b 주간" but is listed first, so the list is sorted by name, not by the
    // order of saving.
    EXPECT_EQ(store.Names(), QStringList({U("a"), U("b 주간")}));
    // A name holding "../" is refused, and no out.json appears beside the store folder.
    EXPECT_FALSE(store.Save(U("../out"), {Step("keep-digits")}).isEmpty());
    EXPECT_FALSE(dir.Exists("out.json"));
    const LoadedPreset loaded = LoadPresetFile(store.PathOf(U("b 주간")));
    EXPECT_TRUE(loaded.problem.isEmpty());
    EXPECT_EQ(loaded.steps, StepSequence({Step("prepend", "x")}));
    EXPECT_TRUE(store.Remove(U("a")));
    EXPECT_EQ(store.Names(), QStringList({U("b 주간")}));

    // A file of the wrong version placed in the store by hand is read by name like any other, and
    // loading it gives the fixed prefix and no steps.
    dir.File("presets/broken.json", "{\"version\": 9}");
    const LoadedPreset broken = LoadPresetFile(store.PathOf(U("broken")));
    EXPECT_TRUE(broken.steps.empty());
    EXPECT_TRUE(
        broken.problem.startsWith(U("프리셋 파일이 올바르지 않아 아무것도 실행하지 않았습니다.")));
}

TEST(PresetFiles, TheFolderFollowsXdgDataHome) {
    // An absolute XDG_DATA_HOME is used as the base. A relative one is ignored in favour of
    // ~/.local/share.
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(DefaultPresetFolder(), U("/data/home/morvantix/presets"));
    qputenv("XDG_DATA_HOME", "relative");
    EXPECT_TRUE(DefaultPresetFolder().endsWith(U("/.local/share/morvantix/presets")));
    // Unsetting the variable keeps it from leaking into later tests in the same process.
    qunsetenv("XDG_DATA_HOME");
}

// Only a regular file within the limit is read: a FIFO would block, a link
// to /dev/zero never end. Each refusal names the file and says why in Korean.
TEST(PresetFiles, WhatIsNoPresetFileIsRefusedAtOnceWithAKoreanReason) {
    TestDir d;
    // The FIFO and the link to /dev/zero are not regular files. Reading either one would block or
    // never finish, so they must be refused before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(d / "fifo.json").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", d / "zero.json"));
    // One byte over kMaxPresetBytes, so the size check alone refuses it.
    d.SizedFile("huge.json", kMaxPresetBytes + 1);
    d.File("damaged.json", "{\"version\": 1, \"steps\": [{\"comm");
    d.Folder("folder.json");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"fifo.json", "일반 파일이 아님"},       {"zero.json", "일반 파일이 아님"},
                 {"huge.json", "파일이 너무 큼"},         {"damaged.json", "손상"},
                 {"folder.json", "파일이 아니라 폴더임"}, {"missing.json", "찾을 수 없음"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPreset loaded = LoadPresetFile(d / U(c.name));
        EXPECT_TRUE(loaded.steps.empty());
        EXPECT_TRUE(loaded.problem.startsWith(U("프리셋 파일"))) << loaded.problem.toStdString();
        // Every refusal must hold the full path of the file as well as its reason.
        EXPECT_TRUE(loaded.problem.contains(d / U(c.name)));
        EXPECT_TRUE(loaded.problem.contains(U(c.reason))) << loaded.problem.toStdString();
    }
    // Just within the limit is read (and then judged by what it holds).
    d.File("big.json", "{\"version\": 1, \"steps\": []}" + QByteArray(kMaxPresetBytes - 29, ' '));
    EXPECT_TRUE(LoadPresetFile(d / "big.json").problem.isEmpty());
}

}  // namespace

namespace {
// Whatever the name, the reason is Korean: no English of the system's or Qt's.
bool HasLatinWords(const QString& text) {
    // The static pattern is compiled once. Any run of three or more ASCII letters counts as an
    // English word, while short runs such as single letters are allowed.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return text.contains(word);
}

TEST(PresetNames, ANameThatCannotBeShownOrSavedIsRefusedInKorean) {
    TestDir dir;
    const PresetStore store(dir / "presets");
    struct Case {
        QString name;
        const char* reason;
    };
    // In UTF-8, '가' takes three bytes: 83 of them make 249 bytes and 84 make 252, which fall on
    // either side of 250, the largest count of 'a' kept below. So the length limit is met in
    // bytes, not in characters.
    const Case cases[] = {
        {U("주간\t정리"), "제어 문자"},
        {U("주간\n정리"), "제어 문자"},
        {U("주간\u202E정리"), "제어 문자"},  // right-to-left override
        {QString(84, QChar(u'가')), "너무 깁니다"},
        {QString(251, u'a'), "너무 깁니다"},
        {U("../out"), "'/'"},
        {U(".hidden"), "'.'"},
        {U("  "), "입력해"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString problem = store.Save(c.name, {Step("keep-digits")});
        EXPECT_TRUE(problem.contains(U(c.reason))) << problem.toStdString();
        EXPECT_FALSE(HasLatinWords(problem)) << problem.toStdString();
        // Save reports the same text as NameProblem, so a bad name is refused before anything is
        // written.
        EXPECT_EQ(problem, PresetStore::NameProblem(c.name));
    }
    // None of the refused names left a file behind.
    EXPECT_TRUE(store.Names().isEmpty());
    // The longest names that fit are kept whole.
    for (const QString& name : {QString(83, QChar(u'가')), QString(250, u'a')}) {
        EXPECT_TRUE(store.Save(name, {Step("keep-digits")}).isEmpty());
        EXPECT_TRUE(store.Names().contains(name));
    }
}

TEST(PresetNames, ASaveTheSystemRefusesSaysWhyInKorean) {
    TestDir dir;
    const PresetStore store(dir / "presets");
    // A folder already holds the path of taken.json, so the system refuses to write the file.
    dir.Folder("presets/taken.json");  // a folder where the file would go
    const QString problem = store.Save(U("taken"), {Step("keep-digits")});
    ASSERT_TRUE(problem.startsWith(U("프리셋을 저장할 수 없습니다."))) << problem.toStdString();
    // The text from the third line on must be free of Latin words, so whatever the system says is
    // shown in Korean.
    EXPECT_FALSE(HasLatinWords(problem.section(u'\n', 2))) << problem.toStdString();
}

// Only files that PathOf names are presets: one ending ".JSON" could be
// neither applied nor deleted.
TEST(PresetStoreListing, OnlyFilesEndingInLowerCaseJsonAreListed) {
    TestDir dir;
    dir.File("presets/Upper.JSON", "{}");
    dir.File("presets/Mixed.Json", "{}");
    dir.File("presets/lower.json", "{}");
    const PresetStore store(dir / "presets");
    // Matching on the extension is case-sensitive: only ".json" is listed, so every listed name
    // maps back through PathOf to a file that exists.
    EXPECT_EQ(store.Names(), QStringList({U("lower")}));
    for (const QString& name : store.Names())
        EXPECT_TRUE(QFile::exists(store.PathOf(name)));
}

// A preset replays its folder without the picker; the command checks it all the same.
TEST(ApplyPreset, AFolderThatIsNotWholeStopsThePresetWithItsReason) {
    TestDir dir;
    const PresetStore store(dir / "presets");
    // A relative folder, an empty one and a "./" one are each refused when the step runs, even
    // though the preset saved them.
    for (const char* folder : {"sorted", "", "./sorted"}) {
        SCOPED_TRACE(folder);
        PresetStep unify = Step("unify-folder");
        unify.folder = U(folder);
        // Saving under the same name on each pass replaces the preset from the pass before, so the
        // one entry in the list is always the current case.
        ASSERT_TRUE(store.Save(U("정리"), {unify, Step("prepend", "x")}).isEmpty());
        TestWorkspace t;
        AddRows(t);
        const QStringList folders = t.Column(ColFolder), names = t.Column(ColNewName);
        StepSequence sequence;
        t.prompts.AnswerInput(U(""), U(""), 0);  // 적용: 정리
        OnApplyPreset(t.ws, sequence, store);
        EXPECT_EQ(t.Column(ColFolder), folders);
        EXPECT_EQ(t.Column(ColNewName), names);  // the steps after it do not run
        // A preset that stops records nothing in the sequence.
        EXPECT_TRUE(sequence.empty());
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_TRUE(t.prompts.messages[0].text.startsWith(U("옮길 폴더")))
            << t.prompts.messages[0].text.toStdString();
    }
}

// This workspace has no rows, so applying a preset only gives a message. Deleting through the same
// dialog still works.
TEST(ApplyPreset, AnEmptyListIsToldAndNothingRuns) {
    TestDir dir;
    const PresetStore store(dir / "presets");
    ASSERT_TRUE(store.Save(U("주간"), {Step("prepend", "x")}).isEmpty());
    TestWorkspace t;
    StepSequence sequence;
    t.prompts.AnswerInput(U(""), U(""), 0);  // 적용: 주간
    OnApplyPreset(t.ws, sequence, store);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_TRUE(t.prompts.messages[0].text.contains(U("목록에 파일이 없어 '주간' 프리셋을")))
        << t.prompts.messages[0].text.toStdString();
    EXPECT_TRUE(sequence.empty());

    // Deleting needs no rows.
    t.prompts.AnswerInput(U(""), U(""), 1);  // 삭제: 주간
    // The IDYES answer confirms the deletion.
    t.prompts.messageAnswers = {IDYES};
    OnApplyPreset(t.ws, sequence, store);
    EXPECT_TRUE(store.Names().isEmpty());
}
}  // namespace
