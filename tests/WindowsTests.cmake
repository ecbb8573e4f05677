# The Windows run (make test-windows): the tests that hold the engine, the
# journal, the name operations, Korean text and the command line to the
# promise, against the Windows side of the platform layer. Each program runs
# whole under wine64 (scripts/windows-tests.sh); the tests that need what
# only Linux has (names of any bytes, links, FIFOs, fork) stay out by #ifdef.

# NativePathTest is about a name's bytes on Linux; Windows' UTF-16 names go
# through tests/windows/moves.
morvantix_test(platform_tests platform/WindowsNamesTest.cpp platform/WholePathTest.cpp)

find_package(ICU REQUIRED COMPONENTS i18n uc)
# The real-word corpora need code pages the Windows build does not carry.
add_executable(korean_tests korean/KoreanTextTest.cpp korean/RomanizeTest.cpp
  support/CoreTestMain.cpp)
target_link_libraries(korean_tests PRIVATE korean platform test_support_core ICU::i18n ICU::uc)

morvantix_test(nameops_tests
  nameops/NameOpsTest.cpp nameops/NumberInputTest.cpp nameops/CommandsTest.cpp
  nameops/ToolOpsTest.cpp nameops/ToolCommandsTest.cpp nameops/RegexReplacerTest.cpp
  nameops/KoreanCommandsTest.cpp nameops/StepAnswersTest.cpp)
target_link_libraries(nameops_tests PRIVATE nameops)

# The moves themselves are tested by tests/windows/moves.
add_executable(engine_tests engine/CheckPlanTest.cpp engine/NameSetTest.cpp
  engine/SourceCheckTest.cpp support/CoreTestMain.cpp)
target_link_libraries(engine_tests PRIVATE engine test_support_core)

morvantix_test(rename_tests rename/ApplyRenamesTest.cpp rename/ListedItemTest.cpp
  rename/UndoTest.cpp rename/JournalTest.cpp rename/PlanMarksTest.cpp rename/MadeFoldersTest.cpp
  rename/OtherItemLeftTest.cpp)
target_link_libraries(rename_tests PRIVATE commands naming media_fixtures)

morvantix_test(cli_tests cli/CliRun.h cli/CliRun.cpp cli/CliTest.cpp cli/CliTemplateTest.cpp
  cli/CliAnswersTest.cpp cli/CliHostileTextTest.cpp cli/CliReadersTest.cpp)
target_link_libraries(cli_tests PRIVATE ui media_fixtures)
add_dependencies(cli_tests morvantix-cli)
# The tests run under Wine from a Linux folder: drive Z: is the Linux root.
target_compile_definitions(cli_tests PRIVATE MORVANTIX_CLI="Z:$<TARGET_FILE:morvantix-cli>")

# The window itself, every command through its real widgets (the broken
# Korean names of KoreanWindowTest are raw bytes, which only Linux has).
# Built, not yet run by scripts/windows-tests.sh: under Wine a dialog the
# tests open is never made the active window (qWaitForWindowActive).
find_package(Qt6 REQUIRED COMPONENTS Test)
morvantix_test(ui_tests ui/MainDialogTest.cpp ui/KeysTest.cpp ui/InputDialogTest.cpp ui/FolderPickerTest.cpp
  ui/DroppedPathsTest.cpp ui/UndoWindowTest.cpp ui/MessageBoxTest.cpp ui/StatusLineTest.cpp
  ui/FileDialogTest.cpp ui/WindowSettingsTest.cpp ui/PlanMarksWindowTest.cpp ui/LazyColumnsTest.cpp
  ui/NameFromInfoWindowTest.cpp ui/ChecklistDialogTest.cpp ui/PathListWindowTest.cpp)
target_link_libraries(ui_tests PRIVATE ui Qt6::Test ICU::i18n ICU::uc media_fixtures)
