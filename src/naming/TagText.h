#pragma once

#include <QString>

// The one cleaning of text that a file's content gives a name (a camera's
// model, a song's title): every field of the template taken from a tag
// passes it, whichever door asked for the name.
//  - control characters go: line breaks and tabs become a space, the rest
//    are dropped (C0, DEL and C1);
//  - bidirectional controls go (U+061C, U+200E/F, U+202A–202E, U+2066–2069),
//    and so do line and paragraph separators (U+2028/9, as a space);
//  - what is not text goes: a surrogate without its partner (so a tag can
//    never stand for a raw byte of a name), U+FFFD (bytes a decoder could
//    not read, such as a stray byte after a camera's make) and noncharacters;
//  - spaces at either end and leading dots go, so a tag never hides a file
//    (".hidden") or names a folder's links ("..");
//  - `/` becomes ／ (U+FF0F) and NUL ␀ (U+2400), characters no name can hold.
// Empty when nothing is left.
QString CleanTagText(const QString& text);
