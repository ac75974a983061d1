#include "platform/contacts/VCard.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <utility>

#include "platform/contacts/VCardLabels.h"
#include "platform/contacts/VCardLines.h"

namespace platform::vcard {
namespace {

using lines::atLine;
using lines::Line;
using lines::LogicalLine;

// Line breaks inside a text value are one kind: a lone CR would be lost at the next write.
QString withNewlines(QString text) {
  return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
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
  for (QString& part : parts) part = withNewlines(part);
  return parts;
}

QString text(const QString& value, bool version21) {
  // A text value is one component whose ";" are literal.
  return components(value, version21).join(u';');
}

// A kept value holds its escapes as written in 3.0, where a line break is "\n".
QString escapedLineBreaks(const QString& value) { return withNewlines(value).replace(u'\n', QLatin1String("\\n")); }

// Text escaped as a 3.0 text value.
QString escapedText(const QString& value) {
  QString out;
  for (QChar c : value) {
    if (c == u'\\' || c == u';' || c == u',') out += u'\\';
    out += c;
  }
  return escapedLineBreaks(out);
}

struct PendingPhone {
  QString group;
  QStringList types;
  QString value;
};

// Collects the lines of one card.
class CardReader {
 public:
  CardReader(int firstLine, QStringList* problems) : firstLine_(firstLine), problems_(problems) {}

  int firstLine() const { return firstLine_; }

  void add(const Line& line) {
    const bool emptyAgent = line.name == "AGENT" && line.value.trimmed().isEmpty();
    if (line.name == "VERSION") {
      const QByteArray version = line.value.trimmed();
      version_ = version == "2.1" ? 21 : version == "4.0" ? 40 : 30;
    } else if (line.name == "FN" && !formattedNameRead_) {
      // Later FN lines (4.0's alternatives in other languages) are kept as they are.
      person_.formattedName = text(lines::decodedValue(line, problems_), version_ == 21);
      formattedNameRead_ = true;
    } else if (line.name == "N") {
      const QStringList parts = components(lines::decodedValue(line, problems_), version_ == 21);
      person_.lastName = parts.value(0);
      person_.firstName = parts.value(1);
      person_.middleName = parts.value(2);
      person_.prefix = parts.value(3);
      person_.suffix = parts.value(4);
    } else if (line.name == "TEL") {
      addPhone(line);
    } else if (line.name == "X-ABLABEL" && !line.group.isEmpty()) {
      groupLabels_.insert(QString::fromUtf8(line.group), text(lines::decodedValue(line, problems_), false));
      labelLines_.push_back(line);
    } else if (line.name == kRecordIdProperty) {
      bool ok = false;
      const int id = line.value.trimmed().toInt(&ok);
      if (ok && id > 0) person_.recordID = id;
    } else if (line.name == "BEGIN" || line.name == "END") {
      // Card structure, not a detail: written back it could open or close a card.
      problems_->append(
          atLine(line.number, QStringLiteral("%1 inside a card left out").arg(QString::fromUtf8(line.name))));
    } else {
      keep(line);
    }
    expectsNestedCard_ = emptyAgent;
  }

  // True right after an AGENT line without value: 2.1 writes the agent's card next.
  bool expectsNestedCard() const { return expectsNestedCard_; }

  // The agent's card, as the 3.0 AGENT text value that holds it.
  void attachNestedCard(const QList<QByteArray>& cardLines) {
    QStringList texts;
    for (const QByteArray& line : cardLines) texts << QString::fromUtf8(line);
    person_.otherProperties.back().value = escapedText(texts.join(u'\n'));
    expectsNestedCard_ = false;
  }

  AddressBookPerson finish() {
    QSet<QString> phoneGroups;
    for (PendingPhone& phone : phones_) {
      AddressBookPhone entry;
      entry.value = phone.value;
      const QString grouped =
          phone.group.isEmpty() ? QString() : labels::labelOfAppleText(groupLabels_.value(phone.group));
      if (!grouped.isEmpty()) {
        entry.label = grouped;
        phoneGroups.insert(phone.group);
        // Apple writes the label's types as well; the grouped label is the one that counts.
        labels::removeTypes(phone.types, labels::typesOfLabel(grouped));
      } else {
        entry.label = labels::labelOfTypes(phone.types);
      }
      entry.otherTypes = phone.types;
      person_.phones << entry;
    }
    for (const Line& line : labelLines_)
      if (!phoneGroups.contains(QString::fromUtf8(line.group))) keep(line);
    return std::move(person_);
  }

 private:
  void addPhone(const Line& line) {
    // A number is not text: no escapes, so "," and ";" (pause and wait) stay as dialled.
    QString value = lines::decodedValue(line, problems_).remove(u'\r').remove(u'\n').trimmed();
    const bool uri = line.parameter("VALUE").compare("uri", Qt::CaseInsensitive) == 0 || version_ == 40;
    if (uri && value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) value = value.mid(4).trimmed();
    QStringList types = line.types();
    if (!line.parameter("PREF").isEmpty()) types << QStringLiteral("PREF");  // 4.0 writes PREF=1
    phones_.push_back({QString::fromUtf8(line.group), types, value});
  }

  void keep(const Line& line) {
    VCardProperty property;
    property.group = QString::fromUtf8(line.group);
    property.name = QString::fromUtf8(line.name);
    const bool quotedPrintable = line.isQuotedPrintable();
    for (const auto& [name, value] : line.parameters) {
      if (name == "CHARSET" || (name == "ENCODING" && quotedPrintable)) continue;  // decoded below
      const bool base64 = name == "ENCODING" && value.toUpper() == "BASE64";
      property.parameters.append({QString::fromUtf8(name), base64 ? QStringLiteral("b") : QString::fromUtf8(value)});
    }
    property.value = escapedLineBreaks(lines::decodedValue(line, problems_));
    person_.otherProperties << property;
  }

  const int firstLine_;
  QStringList* const problems_;
  AddressBookPerson person_;
  int version_ = 30;
  bool formattedNameRead_ = false;
  bool expectsNestedCard_ = false;
  std::vector<PendingPhone> phones_;
  QHash<QString, QString> groupLabels_;
  std::vector<Line> labelLines_;
};

// The agent's card inside the open one, collected line by line until its END:VCARD.
struct AgentCard {
  QList<QByteArray> lines;
  int depth = 1;
  bool agentLast = false;  // the last line was an AGENT without value: another card may follow
};

class Reader {
 public:
  explicit Reader(QStringList* problems) : problems_(problems) {}

  void add(const LogicalLine& logical) {
    QString problem;
    const std::optional<Line> line = lines::parseLine(logical, &problem, problems_);
    if (agent_ && (!line || !line->isCardBoundary("BEGIN") || agent_->agentLast)) {
      addToAgentCard(logical, line);
      return;
    }
    const bool begins = line && line->isCardBoundary("BEGIN");
    // A card that begins right where a card inside another ended: the outer card is the
    // one that lacked its END:VCARD.
    if (std::exchange(innerCardEnded_, false) && begins) {
      problems_->append(
          atLine(logical.number, QStringLiteral("a card begins before the card of line %1 ends; that card ends here")
                                     .arg(open_.back().reader.firstLine())));
      finishCard();
    }
    if (!line) {
      if (!open_.empty())
        problems_->append(atLine(logical.number, problem + QStringLiteral(", left out")));
      else
        strayText(logical.number);
    } else if (begins) {
      if (!open_.empty() && open_.back().reader.expectsNestedCard() && !agent_) {
        agent_.emplace();
        agent_->lines << logical.text;
        return;
      }
      if (!open_.empty()) {
        // Read as a card of its own; what follows its END:VCARD is the outer card's again.
        problems_->append(atLine(
            logical.number,
            QStringLiteral("a card begins inside the card of line %1 without an AGENT line; read as a card of its own")
                .arg(open_.back().reader.firstLine())));
        endAgentCard();
      }
      open_.push_back({CardReader(logical.number, problems_), people_.size()});
      people_.emplace_back();
      strayReported_ = false;
    } else if (line->isCardBoundary("END")) {
      if (!open_.empty()) {
        innerCardEnded_ = open_.size() > 1;
        finishCard();
      } else {
        problems_->append(atLine(logical.number, QStringLiteral("END:VCARD outside a card, ignored")));
      }
    } else if (!open_.empty()) {
      open_.back().reader.add(*line);
    } else {
      strayText(logical.number);
    }
  }

  std::vector<AddressBookPerson> finish(int lastLine) {
    while (!open_.empty()) {
      problems_->append(atLine(lastLine, QStringLiteral("the card of line %1 has no END:VCARD; read up to here")
                                             .arg(open_.back().reader.firstLine())));
      finishCard();
    }
    return std::move(people_);
  }

 private:
  // A card being read, and its place among the people: the order in which cards begin.
  struct OpenCard {
    CardReader reader;
    std::size_t place;
  };

  void addToAgentCard(const LogicalLine& logical, const std::optional<Line>& line) {
    agent_->lines << logical.text;
    if (line && line->isCardBoundary("BEGIN")) ++agent_->depth;
    if (line && line->isCardBoundary("END") && --agent_->depth == 0) {
      open_.back().reader.attachNestedCard(agent_->lines);
      agent_.reset();
      return;
    }
    agent_->agentLast = line && line->name == "AGENT" && line->value.trimmed().isEmpty();
  }

  // An agent's card still open is kept as far as it goes.
  void endAgentCard() {
    if (!agent_) return;
    problems_->append(
        atLine(open_.back().reader.firstLine(), QStringLiteral("the card inside this card has no END:VCARD")));
    open_.back().reader.attachNestedCard(agent_->lines);
    agent_.reset();
  }

  void finishCard() {
    endAgentCard();
    people_[open_.back().place] = open_.back().reader.finish();
    open_.pop_back();
  }

  // One report per run of lines outside any card.
  void strayText(int number) {
    if (!strayReported_) problems_->append(atLine(number, QStringLiteral("text outside any card, left out")));
    strayReported_ = true;
  }

  QStringList* const problems_;
  std::vector<AddressBookPerson> people_;
  std::vector<OpenCard> open_;  // the innermost last
  std::optional<AgentCard> agent_;
  bool innerCardEnded_ = false;  // the last line ended a card inside another
  bool strayReported_ = false;
};

}  // namespace

std::vector<AddressBookPerson> read(const QByteArray& text, QStringList* problems) {
  QStringList found;
  Reader reader(&found);
  const QList<LogicalLine> logical = lines::logicalLines(text);
  for (const LogicalLine& line : logical) reader.add(line);
  std::vector<AddressBookPerson> people = reader.finish(logical.isEmpty() ? 0 : logical.back().number);
  if (problems) *problems = std::move(found);
  return people;
}

}  // namespace platform::vcard
