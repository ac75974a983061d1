#pragma once

#include <QString>

// A caller's number or a name as the records list may show it: without control characters,
// invisible format characters (Unicode category Cf: the bidirectional overrides, isolates
// and marks, zero widths, tags) and line or paragraph separators. A peer chooses the caller
// text, and with these it could show another number than the one a call-back dials
// ("\u202e12345" drawn as "54321") or cut the text short. Only for display: the stored value
// stays as it came, so look-ups, deletion and the call-back use it unchanged.
QString visibleText(const QString& text);
