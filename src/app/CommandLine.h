#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// What the command line asks for. Arguments are the platform's bytes; paths
// become the program's path text only after they are made absolute, so a
// name that is not UTF-8 reaches the list byte for byte.
struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    QStringList paths;
    // "--explorer" came first: Explorer's verb started this process for one
    // item of a selection, and the selection gathers in one window.
    bool fromExplorer = false;
};

// `args` without the program's name. "--explorer" as the first argument sets
// fromExplorer and makes every argument after it a path. Otherwise, before
// "--", "--help"/"-h" and "--version" are options and URIs ("scheme://…") name local paths when
// they are file URIs of this machine (the others are left out); everything else, and everything
// after "--", is a path. Relative paths are taken from `workingFolder` (its bytes, as
// EncodeNativePath gives them of WorkingFolder()); with no working folder they are left out.
CommandLine ParseCommandLine(const QList<QByteArray>& args, const QByteArray& workingFolder);

// `path` made absolute against `folder`: "." and empty steps dropped, and a
// leading ".." taking one step off the folder (which WorkingFolder gives
// without links, so this is where the system would go too). Absolute paths are kept
// as given; a relative path without a folder gives nothing.
QByteArray ResolveAgainst(const QByteArray& folder, const QByteArray& path);
