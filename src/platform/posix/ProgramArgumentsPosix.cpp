#include "ProgramArguments.h"

#include "NativePath.h"

QStringList ProgramArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.push_back(DecodeNativePath(QByteArrayView(argv[i])));
    return args;
}
