/*
 * Turns the argument bytes into a CommandLine: options are recognised until "--", URIs go through
 * LocalPathOfFileUri, and every other argument is made absolute with ResolveAgainst while still in
 * native bytes. It is decoded to path text only after that. ParseCommandLine returns early on help
 * or version, ignoring any later arguments.
 */
#include "CommandLine.h"

#include "FileUri.h"
#include "NativePath.h"
#include "PathPieces.h"

QByteArray ResolveAgainst(const QByteArray& folder, const QByteArray& path) {
    if (IsWholePath(DecodeNativePath(path)))
        return path;
    const QString folderText = DecodeNativePath(folder);
    const qsizetype rootSize = WholePathRootSize(folderText);
    // A folder with no recognisable root, such as an empty one, yields an empty result, and
    // ParseCommandLine then drops the argument.
    if (rootSize == 0)
        return {};
    // The root ("/", "C:/", "//server/share/") stays; the steps after it climb.
    QByteArray root = EncodeNativePath(folderText.left(rootSize));
    const qsizetype stepsFrom = root.size();
    if (!root.endsWith('/'))
        root += '/';
    // The steps are cut from the original bytes at the re-encoded root's length, so the root is
    // assumed to encode to the same bytes it was decoded from.
    QList<QByteArray> steps = folder.mid(stepsFrom).split('/');
    steps.removeAll(QByteArray());
    bool leading = true;  // ".." climbs only while no step of `path` is taken yet
    // Example: folder "/home/a/b" with path "../../x/../y" gives steps [home,a,b], then [home],
    // then [home,x]; the later ".." is kept as a step, so the result is "/home/x/../y".
    for (const QByteArray& step : path.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == ".." && leading) {
            if (!steps.isEmpty())
                steps.removeLast();
            continue;
        }
        leading = false;
        steps.push_back(step);
    }
    return root + steps.join('/');
}

namespace {
// "scheme://…", the scheme a letter and then letters, digits, '+', '-' or '.'.
bool IsUri(const QByteArray& arg) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // end is -1 when there is no "://" and 0 when the scheme is empty; both are rejected here.
    const qsizetype end = arg.indexOf("://");
    if (end < 1 || !letter(arg[0]))
        return false;
    for (qsizetype i = 1; i < end; ++i) {
        const char c = arg[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}
}  // namespace

CommandLine ParseCommandLine(const QList<QByteArray>& args, const QByteArray& workingFolder) {
    CommandLine result;
    bool options = true;
    QList<QByteArray> rest = args;
    if (!rest.isEmpty() && rest.front() == "--explorer") {
        result.fromExplorer = true;
        options = false;  // Explorer's paths, whatever they look like
        rest.removeFirst();
    }
    for (const QByteArray& arg : rest) {
        if (options) {
            if (arg == "--") {
                options = false;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                result.action = CommandLine::Action::Help;
                return result;
            }
            if (arg == "--version") {
                result.action = CommandLine::Action::Version;
                return result;
            }
        }
        // Empty arguments are skipped after the option checks, so an empty argument is never
        // treated as the working folder itself.
        if (arg.isEmpty())
            continue;
        // File managers' actions give URIs (the program's own desktop entry gives paths).
        if (options && IsUri(arg)) {
            const QString path = LocalPathOfFileUri(arg);
            if (!path.isEmpty())
                result.paths.push_back(path);
            continue;
        }
        const QByteArray absolute = ResolveAgainst(workingFolder, arg);
        if (!absolute.isEmpty())
            result.paths.push_back(DecodeNativePath(absolute));
    }
    return result;
}
