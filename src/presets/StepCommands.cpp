#include "StepCommands.h"

#include "InfoNaming.h"
#include "KoreanCommands.h"
#include "NameClashes.h"
#include "ToolCommands.h"
#include "TransformCommands.h"

namespace {
constexpr const char* kRangeOptions[] = {"from-start", "from-end"};
constexpr const char* kPadOptions[] = {"last-number", "first-number"};
constexpr const char* kNumberOptions[] = {"after", "before", "after-per-folder",
                                          "before-per-folder"};
constexpr const char* kRegexOptions[] = {"name", "whole-name"};
// In the order of the options of "대소문자 바꾸기".
constexpr const char* kJamoTicks[] = {"join-loose-jamo"};
constexpr const char* kRomanizeTicks[] = {"capitalize-words", "hyphens", "surname-spellings"};
// In the order of MissingFieldTexts().
constexpr const char* kMissingOptions[] = {"keep", "modified", "empty"};
constexpr const char* kCaseOptions[] = {"name-upper", "name-lower", "name-title",
                                        "ext-upper",  "ext-lower",  "ext-title",
                                        "all-upper",  "all-lower",  "all-title"};

using A = StepAsks;
// clang-format off
constexpr StepCommand kStepCommands[] = {
    {"replace", OnReplaceText, A::Input, "find", "replace-with", "", {}, true},
    {"prepend", OnPrependText, A::Input, "text", "", "", {}, true},
    {"append", OnAppendText, A::Input, "text", "", "", {}, true},
    {"delete-name", OnDeleteName, A::Nothing, "", "", "", {}, true},
    {"delete-range", OnDeleteRange, A::Input, "from", "to", "count", kRangeOptions, true},
    {"delete-enclosed", OnDeleteEnclosed, A::Input, "start", "end", "", {}, true},
    {"keep-digits", OnKeepDigits, A::Nothing, "", "", "", {}, true},
    {"pad-digits", OnPadDigits, A::Input, "digits", "", "align", kPadOptions, true},
    {"number", OnAddNumbers, A::Input, "digits", "start", "place", kNumberOptions},
    {"ext-delete", OnExtDelete, A::Nothing, "", "", "", {}, true},
    {"ext-add", OnExtAdd, A::Input, "extension", "", "", {}, true},
    {"ext-change", OnExtChange, A::Input, "extension", "", "", {}, true},
    {"folder-before", OnFolderBefore, A::Nothing, "", "", "", {}, true},
    {"folder-after", OnFolderAfter, A::Nothing, "", "", "", {}, true},
    {"unify-folder", OnUnifyFolder, A::Folder, "", "", "", {}},
    {"regex", OnRegexReplace, A::Input, "pattern", "replacement", "apply-to", kRegexOptions},
    {"case", OnChangeCase, A::Input, "", "", "change", kCaseOptions, true},
    {"compose-nfc", OnComposeNfc, A::Checklist, "", "", "", kJamoTicks},
    {"fix-broken-hangul", OnFixBrokenHangul, A::Candidates, "", "", "", {}},
    {"hanja-to-hangul", OnHanjaToHangul, A::Nothing, "", "", "", {}},
    {"romanize", OnRomanize, A::Checklist, "", "", "", kRomanizeTicks},
    {"name-from-info", OnNameFromInfo, A::Template, "", "", "missing", kMissingOptions},
    {"dedupe", OnNumberClashes, A::Nothing, "", "", "", {}},
};
// clang-format on
}  // namespace

std::span<const StepCommand> StepCommands() {
    return kStepCommands;
}

const StepCommand* StepCommandOf(void (*handler)(Workspace&)) {
    for (const StepCommand& command : kStepCommands)
        if (command.handler == handler)
            return &command;
    return nullptr;
}

const StepCommand* StepCommandNamed(const QString& key) {
    for (const StepCommand& command : kStepCommands)
        if (key == QLatin1String(command.key))
            return &command;
    return nullptr;
}
