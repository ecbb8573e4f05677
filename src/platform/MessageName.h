#pragma once

#include <QString>

// A name (a path, a preset's name, or any text quoted from input) as it
// reads inside a message. Every message that holds a name builds it
// through here, so that the program showing the message decides how names
// look: the window shows DisplayPath's text; the command line escapes what
// a terminal would obey, as its rows do, so that a line break in a name
// cannot forge a line of its output.
QString MessageName(const QString& name);

// Sets how names read in messages from now on (nullptr: DisplayPath). Set
// once, before any message is made.
using MessageNameStyle = QString (*)(const QString& name);
void SetMessageNameStyle(MessageNameStyle style);
