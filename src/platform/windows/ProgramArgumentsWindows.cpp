#include "ProgramArguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

QStringList ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList args;
    if (wide == nullptr)
        return args;
    // Units as they are: an unpaired surrogate in a name stays one.
    for (int i = 1; i < count; ++i)
        args.push_back(QString::fromWCharArray(wide[i]));
    ::LocalFree(wide);
    return args;
}
