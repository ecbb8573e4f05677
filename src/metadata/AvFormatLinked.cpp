#include "AvFormatCalls.h"

// libavformat is part of the program: the table is its own functions.
const AvFormatCalls* AvFormat() {
    static const AvFormatCalls calls{::avio_alloc_context, ::avio_context_free,
                                     ::avformat_alloc_context, ::avformat_open_input,
                                     ::avformat_close_input};
    return &calls;
}
