/*
 * Holds the program's commands as constant tables: one row per command with its menu text, enable
 * rule, toolbar, picture and handler, plus separate tables of tooltips, menu contents and toolbar
 * button orders that refer to commands by id. The lookup functions search these tables linearly by
 * id, so a command placed in a menu or toolbar needs its own row in kCommands for FindCommand to
 * find it. In the menu and toolbar id lists a 0 is a separator, not a command.
 */
#include "CommandTable.h"

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "EntryRows.h"
#include "InfoNaming.h"
#include "KoreanCommands.h"
#include "ListEditing.h"
#include "NameClashes.h"
#include "Prompts.h"
#include "Sorting.h"
#include "TextExchange.h"
#include "ToolCommands.h"
#include "TransformCommands.h"
#include "UndoApply.h"
#include "Version.h"
#include "Workspace.h"

namespace {
using R = EnableRule;

// The version text is joined at compile time from adjacent string literals, so MORVANTIX_VERSION
// must expand to a string literal.
void ShowVersion(Workspace& ws) {
    ws.prompts.MessageBox(QStringLiteral("Morvantix " MORVANTIX_VERSION " 버전"), Buttons::Ok);
}

using T = Toolbar;

// Commands() yields this order; menus and toolbars take their order from the id lists below
// instead. A nullptr handler marks a command the window runs itself. The captureless lambdas
// convert to plain function pointers, which lets the table stay constexpr while adapting calls
// such as ExportList, given which list to export and where.
constexpr CommandInfo kCommands[] = {
    {ID_ADD_FILES, "경로목록에 파일 추가하기\tCtrl+O", R::Always, T::None, nullptr, OnAddFiles},
    {ID_APPLY_RENAMES, "실제 파일 변경\tCtrl+S", R::Rows, T::Edit, "apply",
     [](Workspace& ws) { ApplyRenames(ws); }},
    {ID_RESTORE_NAMES, "원래 이름으로\tCtrl+Z", R::Rows, T::List, "restore", RestoreNames},
    {ID_UNDO_APPLY, "마지막 변경 되돌리기", R::Always, T::None, nullptr,
     [](Workspace& ws) { UndoLastApply(ws); }},
    {ID_CLEAR_LIST, "경로목록 지우기\tCtrl+L", R::Rows, T::List, "clear", ClearList},
    {ID_SORT_LIST, "경로목록 정렬\tCtrl+A", R::Rows, T::List, "sort", OnSortList},
    {ID_COPY_NAMES, "클립보드로 바꿀이름 복사\tCtrl+C", R::Rows, T::None, nullptr,
     [](Workspace& ws) { ExportList(ws, CopyNames); }},
    {ID_SAVE_NAMES, "문서파일로 바꿀이름 저장\tCtrl+X", R::Rows, T::None, nullptr,
     [](Workspace& ws) { ExportList(ws, SaveNames); }},
    {ID_COPY_PATHS, "클립보드로 경로목록 복사\tCtrl+Shift+C", R::Rows, T::None, nullptr,
     [](Workspace& ws) { ExportList(ws, CopyPaths); }},
    {ID_SAVE_PATHS, "문서파일로 경로목록 저장\tCtrl+Shift+X", R::Rows, T::None, nullptr,
     [](Workspace& ws) { ExportList(ws, SavePaths); }},
    {ID_LOAD_NAMES, "바꿀이름 불러오기\tCtrl+V", R::Rows, T::None, nullptr, OnLoadNames},
    {ID_LOAD_PATHS, "경로목록 불러오기\tCtrl+Shift+V", R::Always, T::None, nullptr, OnLoadPaths},
    {ID_CANCEL_COMMAND, "종료(&X)\tEsc", R::Always, T::None, nullptr, nullptr},
    {ID_MOVE_UP, "위로 올림\t<", R::Selection, T::None, nullptr, MoveSelectedUp},
    {ID_MOVE_DOWN, "아래로 내림\t>", R::Selection, T::None, nullptr, MoveSelectedDown},
    {ID_EDIT_DIRECT, "직접 바꾸기", R::Selection, T::List, "edit", OnEditDirect},
    {ID_VIEW_FULLPATH, "전체 경로 표시", R::Check, T::None, nullptr, nullptr},
    {ID_VIEW_SIZE, "파일 크기 표시", R::Check, T::None, nullptr, nullptr},
    {ID_VIEW_MODIFIED, "변경 시각 표시", R::Check, T::None, nullptr, nullptr},
    {ID_VIEW_CREATED, "생성 시각 표시", R::Check, T::None, nullptr, nullptr},
    {ID_REPLACE_TEXT, "문자열 바꾸기", R::Rows, T::Edit, "replace", OnReplaceText},
    {ID_PREPEND_TEXT, "앞이름 붙이기", R::Rows, T::Edit, "prepend", OnPrependText},
    {ID_APPEND_TEXT, "뒷이름 붙이기", R::Rows, T::Edit, "append", OnAppendText},
    {ID_DELETE_NAME, "이름 지우기", R::Rows, T::Edit, "delete-name", OnDeleteName},
    {ID_DELETE_RANGE, "위치 지우기", R::Rows, T::Edit, "delete-range", OnDeleteRange},
    {ID_DELETE_ENCLOSED, "묶인곳 지우기", R::Rows, T::Edit, "delete-enclosed", OnDeleteEnclosed},
    {ID_KEEP_DIGITS, "숫자만 남기기", R::Rows, T::Edit, "keep-digits", OnKeepDigits},
    {ID_PAD_DIGITS, "자리수 맞추기", R::Rows, T::Edit, "pad-digits", OnPadDigits},
    {ID_ADD_NUMBERS, "번호 붙이기", R::Rows, T::Edit, "numbers", OnAddNumbers},
    {ID_EXT_DELETE, "확장자 삭제", R::Rows, T::List, "ext-delete", OnExtDelete},
    {ID_EXT_ADD, "확장자 추가", R::Rows, T::List, "ext-add", OnExtAdd},
    {ID_EXT_CHANGE, "확장자 변경", R::Rows, T::List, "ext-change", OnExtChange},
    {ID_FOLDER_BEFORE, "경로명 앞에", R::Rows, T::List, "folder-before", OnFolderBefore},
    {ID_FOLDER_AFTER, "경로명 뒤에", R::Rows, T::List, "folder-after", OnFolderAfter},
    {ID_UNIFY_FOLDER, "경로 통일하기", R::Rows, T::List, "unify-folder", OnUnifyFolder},
    {ID_APP_VERSION, "버전(H)", R::Always, T::None, nullptr, ShowVersion},
    {ID_REGEX_REPLACE, "정규식 바꾸기", R::Rows, T::None, "regex-replace", OnRegexReplace},
    {ID_CHANGE_CASE, "대소문자 바꾸기", R::Rows, T::None, "change-case", OnChangeCase},
    {ID_COMPOSE_NFC, "한글 자모 합치기 (NFC)", R::Rows, T::None, "compose-nfc", OnComposeNfc},
    {ID_NAME_FROM_INFO, "정보로 이름 짓기", R::Rows, T::None, "name-from-info", OnNameFromInfo},
    {ID_FIX_BROKEN_HANGUL, "깨진 한글 이름 고치기", R::Rows, T::None, "fix-broken-hangul",
     OnFixBrokenHangul},
    {ID_HANJA_TO_HANGUL, "한자를 한글로", R::Rows, T::None, "hanja-to-hangul", OnHanjaToHangul},
    {ID_ROMANIZE, "로마자로 바꾸기", R::Rows, T::None, "romanize", OnRomanize},
    {ID_NUMBER_CLASHES, "겹치는 이름에 번호 붙이기", R::Rows, T::None, "number-clashes",
     OnNumberClashes},
    // The window runs these two itself: they need the list's sequence of steps.
    {ID_SAVE_PRESET, "프리셋 저장…", R::Always, T::None, nullptr, nullptr},
    {ID_APPLY_PRESET, "프리셋 적용…", R::Always, T::None, nullptr, nullptr},
};

// Tooltips live apart from kCommands because only some commands have one; CommandToolTip returns
// nullptr for the rest.
struct CommandTip {
    int id;
    const char* text;
};
// The \\1 and \\9 are C++ escapes, so the tooltip itself shows a single backslash before each
// digit.
constexpr CommandTip kToolTips[] = {
    {ID_REGEX_REPLACE, "정규식에 맞는 부분을 바꿉니다. \\1~\\9는 괄호로 묶은 부분입니다."},
    {ID_CHANGE_CASE, "이름이나 확장자의 대소문자를 바꿉니다."},
    {ID_COMPOSE_NFC, "맥에서 온 풀어쓴 한글(NFD)을 보통의 한글(NFC)로 합칩니다."},
    {ID_NAME_FROM_INFO,
     "찍은 날짜, 카메라, 음악의 태그처럼 파일이 가진 정보로 이름을 짓습니다. 예: "
     "{찍은날짜:yyyyMMdd_HHmmss}, {아티스트} - {제목}"},
    {ID_FIX_BROKEN_HANGUL,
     "한국어 윈도우의 압축 파일에서 깨져 나온 이름(CP949)을 한글로 고칩니다."},
    {ID_HANJA_TO_HANGUL, "이름의 한자를 한글 독음으로 바꿉니다."},
    {ID_ROMANIZE, "한글을 국어의 로마자 표기법에 따라 로마자로 바꿉니다."},
    {ID_NUMBER_CLASHES,
     "다른 항목이나 폴더에 이미 있는 이름과 겹치는 이름 뒤에 _1, _2처럼 번호를 붙입니다."},
    {ID_SAVE_PRESET, "지금까지 실행한 기능과 도구 명령을 프리셋으로 저장합니다."},
    {ID_APPLY_PRESET, "저장한 프리셋을 목록에 적용하거나, 프리셋을 삭제합니다."},
};

// The File menu in display order; each 0 becomes a separator line.
constexpr int kFileMenu[] = {ID_ADD_FILES,
                             0,
                             ID_APPLY_RENAMES,
                             ID_RESTORE_NAMES,
                             ID_UNDO_APPLY,
                             ID_CLEAR_LIST,
                             ID_SORT_LIST,
                             0,
                             ID_COPY_NAMES,
                             ID_SAVE_NAMES,
                             0,
                             ID_COPY_PATHS,
                             ID_SAVE_PATHS,
                             0,
                             ID_LOAD_NAMES,
                             ID_LOAD_PATHS,
                             0,
                             ID_CANCEL_COMMAND};
constexpr int kEditMenu[] = {ID_MOVE_UP, ID_MOVE_DOWN, 0, ID_EDIT_DIRECT};
constexpr int kViewMenu[] = {ID_VIEW_FULLPATH, ID_VIEW_SIZE, ID_VIEW_MODIFIED, ID_VIEW_CREATED};
constexpr int kToolsMenu[] = {ID_REPLACE_TEXT,  ID_PREPEND_TEXT, ID_APPEND_TEXT,     0,
                              ID_DELETE_NAME,   ID_DELETE_RANGE, ID_DELETE_ENCLOSED, 0,
                              ID_KEEP_DIGITS,   ID_PAD_DIGITS,   ID_ADD_NUMBERS,     0,
                              ID_EXT_DELETE,    ID_EXT_ADD,      ID_EXT_CHANGE,      0,
                              ID_FOLDER_BEFORE, ID_FOLDER_AFTER, ID_UNIFY_FOLDER};

// The two preset commands are listed here even though their handler is nullptr, since the window
// runs them.
constexpr int kMoreToolsMenu[] = {ID_REGEX_REPLACE,  ID_CHANGE_CASE,       ID_COMPOSE_NFC,
                                  ID_NAME_FROM_INFO, ID_FIX_BROKEN_HANGUL, ID_HANJA_TO_HANGUL,
                                  ID_ROMANIZE,       ID_NUMBER_CLASHES,    0,
                                  ID_SAVE_PRESET,    ID_APPLY_PRESET};

// One menu a line, in the order of the bar.
// clang-format off
constexpr MenuInfo kMenus[] = {
    {"파일(&F)", kFileMenu},
    {"편집(&E)", kEditMenu},
    {"보기(&V)", kViewMenu},
    {"기능(&T)", kToolsMenu},
    {"도구(&O)", kMoreToolsMenu},
};
// clang-format on

constexpr int kEditBar[] = {ID_APPLY_RENAMES,   0, ID_REPLACE_TEXT, ID_PREPEND_TEXT,
                            ID_APPEND_TEXT,     0, ID_DELETE_NAME,  ID_DELETE_RANGE,
                            ID_DELETE_ENCLOSED, 0, ID_KEEP_DIGITS,  ID_PAD_DIGITS,
                            ID_ADD_NUMBERS};
// Every id in kEditBar and kListBar has a picture name and the matching Toolbar value in its
// kCommands row.
constexpr int kListBar[] = {ID_RESTORE_NAMES, 0, ID_CLEAR_LIST,    ID_EDIT_DIRECT,
                            ID_SORT_LIST,     0, ID_FOLDER_BEFORE, ID_FOLDER_AFTER,
                            ID_UNIFY_FOLDER,  0, ID_EXT_DELETE,    ID_EXT_ADD,
                            ID_EXT_CHANGE};
}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const CommandInfo> Commands() {
    return kCommands;
}

// A linear search that returns the first row with this id, or nullptr for an id with no row.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The same linear search over kToolTips; an id with no tip gives nullptr.
const char* CommandToolTip(int id) {
    for (const CommandTip& tip : kToolTips)
        if (tip.id == id)
            return tip.text;
    return nullptr;
}

std::span<const MenuInfo> Menus() {
    return kMenus;
}

// Toolbar::None, or any other value, gives an empty span, meaning no buttons.
std::span<const int> ToolbarButtons(Toolbar toolbar) {
    if (toolbar == Toolbar::Edit)
        return kEditBar;
    if (toolbar == Toolbar::List)
        return kListBar;
    return {};
}
