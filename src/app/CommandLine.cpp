#include "CommandLine.h"

#include <unistd.h>

#include <cerrno>

#include "NativePath.h"

QByteArray ResolveAgainst(const QByteArray& folder, const QByteArray& path) {
    if (path.startsWith('/'))
        return path;
    if (!folder.startsWith('/'))
        return {};
    QList<QByteArray> steps = folder.split('/');
    steps.removeAll(QByteArray());
    bool leading = true;  // ".." climbs only while no step of `path` is taken yet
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
    return '/' + steps.join('/');
}

CommandLine ParseCommandLine(const QList<QByteArray>& args, const QByteArray& workingFolder) {
    CommandLine result;
    bool options = true;
    for (const QByteArray& arg : args) {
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
        if (arg.isEmpty())
            continue;
        const QByteArray absolute = ResolveAgainst(workingFolder, arg);
        if (!absolute.isEmpty())
            result.paths.push_back(DecodeNativePath(absolute));
    }
    return result;
}

QByteArray WorkingFolder() {
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), static_cast<size_t>(buffer.size()))) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}
