#pragma once

// The few calls of libavformat that reading a video makes, through one
// table. libavformat brings over a hundred libraries with it (every codec
// FFmpeg was built with), and loading them costs a program tens of
// milliseconds at every start; most runs read no video. So on Linux the
// library is loaded when the first video is read (AvFormatLoaded.cpp); the
// Windows build links it into the program and fills the table directly
// (AvFormatLinked.cpp).
extern "C" {
#include <libavformat/avformat.h>
}

struct AvFormatCalls {
    decltype(&::avio_alloc_context) avio_alloc_context = nullptr;
    decltype(&::avio_context_free) avio_context_free = nullptr;
    decltype(&::avformat_alloc_context) avformat_alloc_context = nullptr;
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
};

// The calls; null when libavformat cannot be had (each video then reads as
// an empty record, as a broken file does).
const AvFormatCalls* AvFormat();
