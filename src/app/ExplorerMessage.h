#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// What a process started by Explorer's verb tells the window that gathers the
// selection: its paths as the UTF-16 units the program holds them in, so a
// name arrives unit for unit (on Linux a raw byte's lone surrogate too),
// never through another decoding.
//
//   "MVX1", the number of paths, then for each path its number of units and
//   the units; every number 32 bits and every unit 16 bits, little-endian.
//
// The window answers with one byte: kExplorerTaken or kExplorerRefused.

inline constexpr char kExplorerTaken = 'K';
inline constexpr char kExplorerRefused = 'N';
// No message is longer: a stray program cannot make the window hold more.
inline constexpr qsizetype kMaxExplorerMessage = 4 * 1024 * 1024;
// Windows' longest path, in UTF-16 units.
inline constexpr qsizetype kMaxExplorerPathUnits = 32767;

QByteArray EncodeExplorerPaths(const QStringList& paths);

struct ExplorerMessage {
    enum class State {
        Incomplete,  // a true beginning of a message: wait for the rest
        Refused,     // not a message, or a path the platform cannot have
        Whole,
    };
    State state = State::Incomplete;
    QStringList paths;  // when Whole
};

// Reads what has arrived so far. A whole message holds at least one path, and
// every path is a whole path the platform could have given (no NUL, and on
// Linux no lone surrogate but a raw byte's); bytes past its end refuse it.
ExplorerMessage DecodeExplorerPaths(QByteArrayView bytes);
