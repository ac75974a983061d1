#pragma once

#include <QString>
#include <QStringList>

// How phone labels map to vCard TYPE values and Apple's grouped X-ABLabel texts, shared by
// the reader and the writer so that what one writes the other reads back.
namespace platform::vcard::labels {

// The TYPE values the writer gives a standard label; empty for a custom label.
QStringList typesOfLabel(const QString& label);

// The label an X-ABLabel text stands for: Apple's "_$!<Mobile>!$_" forms become the
// standard labels, other wrapped texts lose their wrapping; never a wrapped text.
QString labelOfAppleText(const QString& text);

// The label a set of TYPE values stands for ("" when none does); the values that the writer
// would write for it are taken out of `types`, every other value stays.
QString labelOfTypes(QStringList& types);

// Takes one of each of `taken` (case-insensitively) out of `types`.
void removeTypes(QStringList& types, const QStringList& taken);

}  // namespace platform::vcard::labels
