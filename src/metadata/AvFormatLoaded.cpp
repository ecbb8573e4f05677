#include "AvFormatCalls.h"

#include <QLibrary>

namespace {

template <typename Call>
bool Resolve(QLibrary& library, const char* name, Call* call) {
    *call = reinterpret_cast<Call>(library.resolve(name));
    return *call != nullptr;
}

const AvFormatCalls* Load() {
    // The major version the headers were written for: its calls are the
    // ones compiled against. The library stays loaded until the program ends.
    QLibrary library(QStringLiteral("avformat"), LIBAVFORMAT_VERSION_MAJOR);
    if (!library.load())
        return nullptr;
    static AvFormatCalls calls;
    const bool all = Resolve(library, "avio_alloc_context", &calls.avio_alloc_context) &&
                     Resolve(library, "avio_context_free", &calls.avio_context_free) &&
                     Resolve(library, "avformat_alloc_context", &calls.avformat_alloc_context) &&
                     Resolve(library, "avformat_open_input", &calls.avformat_open_input) &&
                     Resolve(library, "avformat_close_input", &calls.avformat_close_input);
    return all ? &calls : nullptr;
}

}  // namespace

const AvFormatCalls* AvFormat() {
    static const AvFormatCalls* const calls = Load();  // once, whichever thread asks first
    return calls;
}
