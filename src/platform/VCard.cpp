#include "VCard.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <optional>

namespace platform::vcard {
namespace {

// One property line of a card, split but not yet decoded.
struct Line {
  QByteArray group;
  QByteArray name;  // upper case
  QList<QPair<QByteArray, QByteArray>> parameters;  // name upper case, value without quotes
  QByteArray value;

  QByteArray parameter(const char* key) const {
    for (const auto& [name, value] : parameters)
      if (name == key) return value;
    return {};
  }
  QStringList types() const {
    QStringList types;
    for (const auto& [name, value] : parameters)
      if (name == "TYPE")
        for (const QByteArray& type : value.split(','))
          if (!type.trimmed().isEmpty()) types << QString::fromUtf8(type.trimmed());
    return types;
  }
};

QList<QByteArray> physicalLines(const QByteArray& text) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines << text.mid(start, i - start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

bool isQuotedPrintable(const QByteArray& line) {
  const qsizetype colon = line.indexOf(':');
  return (colon < 0 ? line : line.left(colon)).toUpper().contains("QUOTED-PRINTABLE");
}

// Undoes line folding (a line break followed by a space or tab) and quoted-printable soft
// line breaks (a "=" at the end of a quoted-printable line, common in 2.1 exports).
QList<QByteArray> logicalLines(const QByteArray& text) {
  QList<QByteArray> lines;
  for (const QByteArray& physical : physicalLines(text)) {
    if (!lines.isEmpty() && lines.back().endsWith('=') && isQuotedPrintable(lines.back())) {
      lines.back().chop(1);
      lines.back() += physical;
    } else if (!lines.isEmpty() && !physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t')) {
      lines.back() += physical.mid(1);
    } else if (!physical.trimmed().isEmpty()) {
      lines << physical;
    }
  }
  return lines;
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

std::optional<Line> parseLine(const QByteArray& logical) {
  qsizetype colon = -1;
  bool quoted = false;
  for (qsizetype i = 0; i < logical.size() && colon < 0; ++i) {
    if (logical[i] == '"') quoted = !quoted;
    else if (logical[i] == ':' && !quoted) colon = i;
  }
  if (colon <= 0) return std::nullopt;
  Line line;
  line.value = logical.mid(colon + 1);
  const QList<QByteArray> head = splitOutsideQuotes(logical.left(colon), ';');
  const qsizetype dot = head.front().lastIndexOf('.');
  line.group = dot < 0 ? QByteArray() : head.front().left(dot).trimmed();
  line.name = head.front().mid(dot + 1).trimmed().toUpper();
  for (qsizetype i = 1; i < head.size(); ++i) {
    const QByteArray& parameter = head[i];
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0) {
      // vCard 2.1 writes bare parameter values: encodings, or else types.
      const QByteArray bare = parameter.trimmed();
      const QByteArray upper = bare.toUpper();
      const bool encoding = upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
      line.parameters.append({encoding ? QByteArray("ENCODING") : QByteArray("TYPE"), encoding ? upper : bare});
      continue;
    }
    QByteArray value = parameter.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    line.parameters.append({parameter.left(equals).trimmed().toUpper(), value});
  }
  return line;
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded) {
  QByteArray decoded;
  decoded.reserve(encoded.size());
  for (qsizetype i = 0; i < encoded.size(); ++i) {
    bool ok = false;
    if (encoded[i] == '=' && i + 2 < encoded.size()) {
      const char byte = static_cast<char>(encoded.mid(i + 1, 2).toInt(&ok, 16));
      if (ok) {
        decoded += byte;
        i += 2;
        continue;
      }
    }
    decoded += encoded[i];
  }
  return decoded;
}

// The value as text: quoted-printable undone, then read in its CHARSET (UTF-8 when none
// or unknown). Escapes are left for the caller, who knows the property's kind.
QString decodedValue(const Line& line) {
  QByteArray bytes = line.value;
  if (line.parameter("ENCODING").toUpper() == "QUOTED-PRINTABLE") bytes = decodeQuotedPrintable(bytes);
  const QByteArray charset = line.parameter("CHARSET");
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return QString::fromUtf8(bytes);
}

// Splits a structured value at unescaped ";" and resolves the escapes of each component
// (2.1 escapes only ";").
QStringList components(const QString& value, bool version21) {
  QStringList parts{QString()};
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == u';') {
      parts << QString();
    } else if (c == u'\\' && i + 1 < value.size()) {
      const QChar next = value.at(i + 1);
      if (next == u';' || (!version21 && (next == u',' || next == u'\\'))) {
        parts.back() += next;
        ++i;
      } else if (!version21 && (next == u'n' || next == u'N')) {
        parts.back() += u'\n';
        ++i;
      } else {
        parts.back() += c;
      }
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

QString text(const QString& value, bool version21) {
  // A text value is one component whose ";" are literal.
  return components(value, version21).join(u';');
}

QString labelOfAppleText(const QString& label) {
  static const QHash<QString, QString> standard{
      {QStringLiteral("_$!<Mobile>!$_"), AddressBookLabel::mobile},
      {QStringLiteral("_$!<Home>!$_"), AddressBookLabel::home},
      {QStringLiteral("_$!<Work>!$_"), AddressBookLabel::work},
      {QStringLiteral("_$!<Main>!$_"), AddressBookLabel::main},
      {QStringLiteral("_$!<HomeFAX>!$_"), AddressBookLabel::homeFax},
      {QStringLiteral("_$!<WorkFAX>!$_"), AddressBookLabel::workFax},
      {QStringLiteral("_$!<OtherFAX>!$_"), AddressBookLabel::otherFax},
      {QStringLiteral("_$!<Pager>!$_"), AddressBookLabel::pager},
      {QStringLiteral("_$!<Other>!$_"), AddressBookLabel::other},
  };
  if (const auto it = standard.find(label); it != standard.end()) return *it;
  if (label.startsWith(QLatin1String("_$!<")) && label.endsWith(QLatin1String(">!$_"))) return label.mid(4, label.size() - 8);
  return label;
}

// The label a set of TYPE values stands for; the values it used are taken out of `types`.
QString labelOfTypes(QStringList& types) {
  auto take = [&](const char* type) {
    for (qsizetype i = 0; i < types.size(); ++i) {
      if (types[i].compare(QLatin1String(type), Qt::CaseInsensitive) == 0) {
        types.removeAt(i);
        return true;
      }
    }
    return false;
  };
  const bool iPhone = take("IPHONE");
  const bool cell = take("CELL");
  if (iPhone) return AddressBookLabel::iPhone;
  if (cell) return AddressBookLabel::mobile;
  const bool home = take("HOME");
  const bool work = take("WORK");
  const bool other = take("OTHER");
  if (take("FAX")) return home ? AddressBookLabel::homeFax : work ? AddressBookLabel::workFax : AddressBookLabel::otherFax;
  if (take("PAGER")) return AddressBookLabel::pager;
  if (take("MAIN")) return AddressBookLabel::main;
  if (home) return AddressBookLabel::home;
  if (work) return AddressBookLabel::work;
  if (other) return AddressBookLabel::other;
  // Android and others write a custom label as an extension type: "X-Nivora".
  for (qsizetype i = 0; i < types.size(); ++i) {
    if (types[i].startsWith(QLatin1String("X-"), Qt::CaseInsensitive)) {
      const QString label = types.takeAt(i).mid(2);
      return label;
    }
  }
  return {};
}

struct PendingPhone {
  QString group;
  QStringList types;
  QString value;
};

// Collects the lines of one card.
class CardReader {
 public:
  void add(const Line& line) {
    if (line.name == "VERSION") {
      version21_ = line.value.trimmed() == "2.1";
    } else if (line.name == "FN") {
      person_.formattedName = text(decodedValue(line), version21_);
    } else if (line.name == "N") {
      const QStringList parts = components(decodedValue(line), version21_);
      person_.lastName = parts.value(0);
      person_.firstName = parts.value(1);
      person_.middleName = parts.value(2);
      person_.prefix = parts.value(3);
      person_.suffix = parts.value(4);
    } else if (line.name == "TEL") {
      QString value = decodedValue(line).trimmed();
      if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) value = value.mid(4);
      QStringList types = line.types();
      if (!line.parameter("PREF").isEmpty()) types << QStringLiteral("PREF");  // 4.0 writes PREF=1
      phones_.push_back({QString::fromUtf8(line.group), types, value});
    } else if (line.name == "X-ABLABEL" && !line.group.isEmpty()) {
      groupLabels_.insert(QString::fromUtf8(line.group), text(decodedValue(line), version21_));
      labelLines_.push_back(line);
    } else if (line.name == kRecordIdProperty) {
      bool ok = false;
      const int id = line.value.trimmed().toInt(&ok);
      if (ok && id > 0) person_.recordID = id;
    } else {
      keep(line);
    }
  }

  AddressBookPerson finish() {
    QSet<QString> phoneGroups;
    for (PendingPhone& phone : phones_) {
      AddressBookPhone entry;
      entry.value = phone.value;
      if (!phone.group.isEmpty() && groupLabels_.contains(phone.group)) {
        entry.label = labelOfAppleText(groupLabels_.value(phone.group));
        phoneGroups.insert(phone.group);
        // Apple writes the label's types as well; the grouped label is the one that counts.
        labelOfTypes(phone.types);
      } else {
        entry.label = labelOfTypes(phone.types);
      }
      entry.otherTypes = phone.types;
      person_.phones << entry;
    }
    for (const Line& line : labelLines_)
      if (!phoneGroups.contains(QString::fromUtf8(line.group))) keep(line);
    return std::move(person_);
  }

  void keep(const Line& line) {
    VCardProperty property;
    property.group = QString::fromUtf8(line.group);
    property.name = QString::fromUtf8(line.name);
    const bool quotedPrintable = line.parameter("ENCODING").toUpper() == "QUOTED-PRINTABLE";
    for (const auto& [name, value] : line.parameters) {
      if (name == "CHARSET" || (name == "ENCODING" && quotedPrintable)) continue;  // decoded below
      const bool base64 = name == "ENCODING" && value.toUpper() == "BASE64";
      property.parameters.append({QString::fromUtf8(name), base64 ? QStringLiteral("b") : QString::fromUtf8(value)});
    }
    property.value = decodedValue(line);
    person_.otherProperties << property;
  }

 private:
  AddressBookPerson person_;
  bool version21_ = false;
  std::vector<PendingPhone> phones_;
  QHash<QString, QString> groupLabels_;
  std::vector<Line> labelLines_;
};

QByteArray escaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\' || c == u';' || c == u',') out += u'\\';
    if (c == u'\n') out += QStringLiteral("\\n");
    else if (c != u'\r') out += c;
  }
  return out.toUtf8();
}

// A parameter value; quoted when it holds ":" or ";" (a "," separates values of a list).
QByteArray parameterValue(const QString& value) {
  QByteArray utf8 = value.toUtf8().replace('"', '\'');
  return utf8.contains(':') || utf8.contains(';') ? '"' + utf8 + '"' : utf8;
}

// Content lines longer than 75 octets continue on lines that start with a space; a UTF-8
// sequence is never split.
void appendFolded(QByteArray& out, const QByteArray& line) {
  qsizetype position = 0;
  qsizetype limit = 75;
  while (line.size() - position > limit) {
    qsizetype cut = position + limit;
    while (cut > position && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.mid(position, cut - position);
    out += "\r\n ";
    position = cut;
    limit = 74;
  }
  out += line.mid(position);
  out += "\r\n";
}

QStringList typesOfLabel(const QString& label) {
  static const QHash<QString, QStringList> standard{
      {AddressBookLabel::mobile, {QStringLiteral("CELL")}},
      {AddressBookLabel::iPhone, {QStringLiteral("CELL"), QStringLiteral("IPHONE")}},
      {AddressBookLabel::home, {QStringLiteral("HOME")}},
      {AddressBookLabel::work, {QStringLiteral("WORK")}},
      {AddressBookLabel::main, {QStringLiteral("MAIN")}},
      {AddressBookLabel::homeFax, {QStringLiteral("HOME"), QStringLiteral("FAX")}},
      {AddressBookLabel::workFax, {QStringLiteral("WORK"), QStringLiteral("FAX")}},
      {AddressBookLabel::otherFax, {QStringLiteral("FAX")}},
      {AddressBookLabel::pager, {QStringLiteral("PAGER")}},
      {AddressBookLabel::other, {QStringLiteral("OTHER")}},
  };
  return standard.value(label);
}

bool isStandardLabel(const QString& label) { return label.isEmpty() || !typesOfLabel(label).isEmpty(); }

void writePerson(QByteArray& out, const AddressBookPerson& person) {
  appendFolded(out, "BEGIN:VCARD");
  appendFolded(out, "VERSION:3.0");
  appendFolded(out, "N:" + escaped(person.lastName) + ';' + escaped(person.firstName) + ';' +
                        escaped(person.middleName) + ';' + escaped(person.prefix) + ';' + escaped(person.suffix));
  appendFolded(out, "FN:" + escaped(person.compositeName()));
  QSet<QString> usedGroups;
  for (const VCardProperty& property : person.otherProperties) usedGroups.insert(property.group.toLower());
  int nextItem = 1;
  for (const AddressBookPhone& phone : person.phones) {
    QStringList types = typesOfLabel(phone.label) + phone.otherTypes;
    QByteArray group;
    if (!isStandardLabel(phone.label)) {
      while (usedGroups.contains(QStringLiteral("item%1").arg(nextItem))) ++nextItem;
      group = "item" + QByteArray::number(nextItem++) + '.';
    }
    QByteArray line = group + "TEL";
    if (!types.isEmpty()) line += ";TYPE=" + parameterValue(types.join(u','));
    // A phone number is not text: no escapes, only line breaks removed.
    line += ':' + QString(phone.value).remove(u'\r').remove(u'\n').toUtf8();
    appendFolded(out, line);
    if (!group.isEmpty()) appendFolded(out, group + "X-ABLabel:" + escaped(phone.label));
  }
  if (person.recordID != kABRecordInvalidID)
    appendFolded(out, QByteArray(kRecordIdProperty) + ':' + QByteArray::number(person.recordID));
  for (const VCardProperty& property : person.otherProperties) {
    QByteArray line = property.group.isEmpty() ? QByteArray() : property.group.toUtf8() + '.';
    line += property.name.toUtf8();
    for (const auto& [name, value] : property.parameters) line += ';' + name.toUtf8() + '=' + parameterValue(value);
    QString value = property.value;
    value.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(u'\n', QLatin1String("\\n")).remove(u'\r');
    appendFolded(out, line + ':' + value.toUtf8());
  }
  appendFolded(out, "END:VCARD");
}

}  // namespace

std::vector<AddressBookPerson> read(const QByteArray& text) {
  std::vector<AddressBookPerson> people;
  std::optional<CardReader> card;
  int nesting = 0;  // cards inside a card (2.1 AGENT) are kept as lines of the outer one
  for (const QByteArray& logical : logicalLines(text)) {
    const std::optional<Line> line = parseLine(logical);
    if (!line) continue;
    const bool cardBoundary =
        (line->name == "BEGIN" || line->name == "END") && line->value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0;
    if (line->name == "BEGIN" && cardBoundary) {
      if (card) {
        ++nesting;
        card->keep(*line);
      } else {
        card.emplace();
      }
    } else if (line->name == "END" && cardBoundary && card) {
      if (nesting > 0) {
        --nesting;
        card->keep(*line);
      } else {
        people.push_back(card->finish());
        card.reset();
      }
    } else if (card) {
      if (nesting > 0) card->keep(*line);
      else card->add(*line);
    }
  }
  return people;
}

QByteArray write(const std::vector<AddressBookPerson>& people) {
  QByteArray out;
  for (const AddressBookPerson& person : people) writePerson(out, person);
  return out;
}

}  // namespace platform::vcard
