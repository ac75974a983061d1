#pragma once

#include <QString>

namespace platform {

// The platform's debug log: one unlevelled stream on stderr, one line per call, the text
// written printable(): a peer's text inside it can neither forge a line nor drive the
// terminal. Safe from any thread; lines from different threads never interleave.
void log(const QString& text);

// What printable() does with the characters a terminal draws as nothing: Unicode format
// characters ("\u202E" and the other bidirectional controls, zero-width ones) and line and
// paragraph separators. The log escapes them, as it must show what came; a line written for
// the user leaves them out, as the records list leaves them out, so it reads as it is shown.
enum class Invisible { Escaped, LeftOut };

// Whether the character is one of those a terminal draws as nothing (above): the one rule
// for the log, the tool's lines and the records list.
bool isInvisible(char32_t c);

// The text with every character that could break its line or reach a terminal as a command
// written as an escape: C0 and C1 controls ("\t", "\n", "\r", "\x1B" for ESC, "\x7F", ...),
// the invisible characters above (unless left out), unpaired surrogates, and the backslash
// itself ("\\"), so an escape in the text cannot pass for one of ours. Everything else,
// Chinese included, stays as it is.
QString printable(const QString& text, Invisible invisible = Invisible::Escaped);

}  // namespace platform
