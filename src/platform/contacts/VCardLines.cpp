#include "platform/contacts/VCardLines.h"

#include <QStringDecoder>
#include <algorithm>

namespace platform::vcard::lines {
namespace {

QList<LogicalLine> physicalLines(const QByteArray& text) {
  QList<LogicalLine> lines;
  qsizetype start = 0;
  int number = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.append({text.mid(start, i - start), number++});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append({text.mid(start), number});
  return lines;
}

// The position of the ":" that ends a line's head (its group, name and parameters): the
// first outside double quotes, else, while a quote is left open, the first of all.
// Found as the line grows, by reading only what was added, so that joining a value of
// many physical lines stays linear.
class LineHead {
 public:
  // REQUIRES: `line` ends with "=" and is the line of the last call with bytes added (in
  // place of its last "=" when that was a soft line break). The "=" at its end, which is
  // neither a quote nor a colon, is left for the next call to read.
  qsizetype colonIn(const QByteArray& line) {
    for (; scanned_ < line.size() - 1 && unquotedColon_ < 0; ++scanned_) {
      const char c = line[scanned_];
      if (c == '"')
        quoted_ = !quoted_;
      else if (c == ':' && !quoted_)
        unquotedColon_ = scanned_;
      else if (c == ':' && firstColon_ < 0)
        firstColon_ = scanned_;
    }
    return unquotedColon_ >= 0 ? unquotedColon_ : firstColon_;
  }

 private:
  qsizetype scanned_ = 0;
  bool quoted_ = false;
  qsizetype unquotedColon_ = -1;
  qsizetype firstColon_ = -1;
};

// Whether a logical line still being joined is quoted-printable. Only its head decides,
// which changes at most twice as the line grows, so the head is parsed at most twice.
class QuotedPrintableHead {
 public:
  bool opensSoftLineBreak(const QByteArray& logical) {
    if (!logical.endsWith('=')) return false;
    const qsizetype colon = head_.colonIn(logical);
    if (colon < 0) return false;
    if (colon != decidedAt_) {
      decidedAt_ = colon;
      const std::optional<Line> line = parseLine({logical.left(colon + 1), 0}, nullptr, nullptr);
      quotedPrintable_ = line && line->isQuotedPrintable();
    }
    return quotedPrintable_;
  }

 private:
  LineHead head_;
  qsizetype decidedAt_ = -1;
  bool quotedPrintable_ = false;
};

// A card boundary is never taken as the continuation of a quoted-printable value: some
// phones end a card's last value with a stray "=".
bool isBoundaryText(const QByteArray& physical) {
  const QByteArray upper = physical.trimmed().toUpper();
  return upper == "BEGIN:VCARD" || upper == "END:VCARD";
}

// Splits at `separator` outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator) {
  QList<QByteArray> parts;
  QByteArray current;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  parts << current;
  return parts;
}

// A parameter value as the writer can give it back: trimmed, without its quotes, and any
// quote inside it (which no writer can quote) made an apostrophe.
QByteArray parameterValue(const QByteArray& raw) {
  QByteArray value = raw.trimmed();
  if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
  return value.replace('"', '\'').trimmed();
}

bool isUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  (void)decoder.decode(bytes);
  return !decoder.hasError();
}

// The value of a hexadecimal digit, or -1.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded) {
  QByteArray decoded;
  decoded.reserve(encoded.size());
  for (qsizetype i = 0; i < encoded.size(); ++i) {
    const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
    if (encoded[i] == '=' && low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += encoded[i];
    }
  }
  return decoded;
}

}  // namespace

QByteArray Line::parameter(const char* key) const {
  for (const auto& [name, value] : parameters)
    if (name == key) return value;
  return {};
}

QStringList Line::types() const {
  QStringList types;
  for (const auto& [name, value] : parameters)
    if (name == "TYPE")
      for (const QByteArray& type : value.split(','))
        if (!type.trimmed().isEmpty()) types << QString::fromUtf8(type.trimmed());
  return types;
}

bool Line::isQuotedPrintable() const { return parameter("ENCODING").toUpper() == "QUOTED-PRINTABLE"; }

bool Line::isCardBoundary(const char* which) const {
  return name == which && value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0;
}

QList<LogicalLine> logicalLines(const QByteArray& text) {
  QList<LogicalLine> lines;
  QuotedPrintableHead head;  // of the last line
  bool softBreak = false;    // the last line is quoted-printable and ends with "="
  for (const LogicalLine& physical : physicalLines(text)) {
    const QByteArray& bytes = physical.text;
    if (softBreak && !isBoundaryText(bytes)) {
      lines.back().text.chop(1);
      lines.back().text += bytes;
    } else if (!lines.isEmpty() && !bytes.isEmpty() && (bytes[0] == ' ' || bytes[0] == '\t')) {
      lines.back().text += bytes.mid(1);
    } else if (!bytes.trimmed().isEmpty()) {
      lines << physical;
      head = QuotedPrintableHead();
    }
    softBreak = !lines.isEmpty() && head.opensSoftLineBreak(lines.back().text);
  }
  return lines;
}

bool isName(const QByteArray& name, bool allowDots, bool allowEmpty) {
  if (name.isEmpty()) return allowEmpty;
  for (char c : name) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '_' && !(allowDots && c == '.')) return false;
  }
  return true;
}

QString atLine(int number, const QString& what) { return QStringLiteral("line %1: %2").arg(number).arg(what); }

std::optional<Line> parseLine(const LogicalLine& logical, QString* problem, QStringList* problems) {
  const QByteArray& text = logical.text;
  qsizetype colon = -1;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size() && colon < 0; ++i) {
    if (text[i] == '"')
      quoted = !quoted;
    else if (text[i] == ':' && !quoted)
      colon = i;
  }
  // A quote that never closes is a stray character, not the start of a quoted value.
  if (colon < 0) colon = text.indexOf(':');
  if (colon < 0) {
    if (problem) *problem = QStringLiteral("not a property (no \":\")");
    return std::nullopt;
  }
  Line line;
  line.number = logical.number;
  line.value = text.mid(colon + 1);
  const QList<QByteArray> head = splitOutsideQuotes(text.left(colon), ';');
  const QByteArray qualified = head.front().trimmed();
  const qsizetype dot = qualified.lastIndexOf('.');
  line.group = dot < 0 ? QByteArray() : qualified.left(dot);
  line.name = qualified.mid(dot + 1).toUpper();
  if (!isName(line.name) || !isName(line.group, true, true)) {
    if (problem) *problem = QStringLiteral("\"%1\" is not a property name").arg(QString::fromUtf8(qualified.left(40)));
    return std::nullopt;
  }
  for (qsizetype i = 1; i < head.size(); ++i) {
    const QByteArray& parameter = head[i];
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0) {
      // vCard 2.1 writes bare parameter values: encodings, or else types.
      const QByteArray bare = parameterValue(parameter);
      const QByteArray upper = bare.toUpper();
      const bool encoding = upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
      if (!bare.isEmpty())
        line.parameters.append({encoding ? QByteArray("ENCODING") : QByteArray("TYPE"), encoding ? upper : bare});
      continue;
    }
    const QByteArray name = parameter.left(equals).trimmed().toUpper();
    const QByteArray value = parameterValue(parameter.mid(equals + 1));
    if (!isName(name) || !isUtf8(value)) {
      if (problems)
        *problems << atLine(logical.number,
                            QStringLiteral("parameter \"%1\" left out").arg(QString::fromUtf8(parameter.left(40))));
      continue;
    }
    line.parameters.append({name, value});
  }
  return line;
}

QString decodedValue(const Line& line, QStringList* problems) {
  const QByteArray bytes = line.isQuotedPrintable() ? decodeQuotedPrintable(line.value) : line.value;
  const QByteArray charset = line.parameter("CHARSET");
  QStringDecoder decoder(QStringDecoder::Utf8);
  if (!charset.isEmpty()) {
    QStringDecoder named(charset.constData());
    if (named.isValid())
      decoder = std::move(named);
    else if (problems)
      *problems << atLine(line.number,
                          QStringLiteral("unknown charset %1, read as UTF-8").arg(QString::fromUtf8(charset)));
  }
  const QString text = decoder.decode(bytes);
  if (decoder.hasError() && problems)
    *problems << atLine(line.number,
                        QStringLiteral("%1 value is not valid %2")
                            .arg(QString::fromUtf8(line.name),
                                 charset.isEmpty() ? QStringLiteral("UTF-8") : QString::fromUtf8(charset)));
  return text;
}

}  // namespace platform::vcard::lines
