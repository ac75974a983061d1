#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The content-line level of vCard, shared by the reader and the writer.
namespace platform::vcard::lines {

// One content line after unfolding, with the number of its first physical line.
struct LogicalLine {
  QByteArray text;
  int number = 0;
};

// One property line, split but not yet decoded.
struct Line {
  int number = 0;
  QByteArray group;                                 // letters, digits, "-", "_" and "."; may be empty
  QByteArray name;                                  // upper case letters, digits, "-" and "_"; never empty
  QList<QPair<QByteArray, QByteArray>> parameters;  // name upper case; value trimmed, unquoted, without '"'
  QByteArray value;

  QByteArray parameter(const char* key) const;  // the first of that name, or empty
  QStringList types() const;                    // every TYPE value, lists split at ","
  bool isQuotedPrintable() const;
  // "BEGIN:VCARD" or "END:VCARD" for `which` "BEGIN" or "END".
  bool isCardBoundary(const char* which) const;
};

// Undoes line folding (a line break followed by a space or tab) and quoted-printable soft
// line breaks (a "=" ending a line whose ENCODING is QUOTED-PRINTABLE). Blank lines go.
QList<LogicalLine> logicalLines(const QByteArray& text);

// Splits "group.NAME;PARAM=value;BARE:value". Nullopt, with *problem, for a line without
// ":" or with a name that is not a vCard name. Parameters that cannot be kept as read (a
// name that is not a vCard name, bytes that are not UTF-8) are left out and added to
// *problems.
std::optional<Line> parseLine(const LogicalLine& logical, QString* problem, QStringList* problems);

// The value as text: quoted-printable undone, then read in its CHARSET (UTF-8 when none).
// Bytes that do not fit the charset, or a charset this system does not know, are added to
// *problems. Escapes are left for the caller, who knows the property's kind.
QString decodedValue(const Line& line, QStringList* problems);

// A problem text that names the line.
QString atLine(int number, const QString& what);

// True for a vCard name: letters, digits, "-" and "_" (and "." when allowDots), non-empty
// unless allowEmpty.
bool isName(const QByteArray& name, bool allowDots = false, bool allowEmpty = false);

}  // namespace platform::vcard::lines
