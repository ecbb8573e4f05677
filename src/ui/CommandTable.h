#pragma once

#include <span>

#include "CommandIds.h"

struct Workspace;

// When a command is offered.
enum class EnableRule { Always, Rows, Selection, Check };
enum class Toolbar { None, Edit, List };

// One command, described once: its menu text, when it is offered, its toolbar
// place, its picture and what it runs.
struct CommandInfo {
    int id;
    const char* menuText;  // UTF-8; "\t" puts the shortcut in its own column
    EnableRule rule;
    Toolbar toolbar;
    const char* picture;  // resource name of the button picture, or nullptr
    // The handler; nullptr for the commands the window runs itself (the view
    // options and closing).
    void (*handler)(Workspace& ws);
};

// The optional column (3 to 6) a view command shows or hides.
inline constexpr int ViewColumnOf(int id) {
    return id - ID_LOAD_PATHS;
}

std::span<const CommandInfo> Commands();
const CommandInfo* FindCommand(int id);
// A longer tooltip than the menu text, for the commands that have one; nullptr otherwise.
const char* CommandToolTip(int id);

// The menu bar: drop-down menus of command numbers (0 is a separator), then
// the command that stands on the bar itself.
struct MenuInfo {
    const char* title;
    std::span<const int> items;
};
std::span<const MenuInfo> Menus();
inline constexpr int kMenuBarCommand = ID_APP_VERSION;

// Toolbar buttons from the top, 0 a separator.
std::span<const int> ToolbarButtons(Toolbar toolbar);
