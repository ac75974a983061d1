#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "platform/env/Environment.h"
#include "records/toolObject.h"

namespace tool {
namespace {

const QString nowOption = QStringLiteral("--now");

class FixedNow : public platform::ForwardingEnvironment {
 public:
  explicit FixedNow(const QDateTime& now) : ForwardingEnvironment(platform::Environment::current()), now_(now) {}
  QDateTime now() const override { return now_; }

 private:
  QDateTime now_;
};

// One line per call time: its stored form and its row text, both empty for a text that is
// not a call time (a note names it).
Outcome writeRows(const QStringList& callTimes, QTextStream& out) {
  const toolObject& tool = toolObject::sharedToolObject();
  QStringList notes;
  for (const QString& callTime : callTimes) {
    const std::optional<QString> stored = tool.formattingDate(callTime);
    if (!stored)
      notes << QStringLiteral("\"%1\" is not a call time (yyyy/MM/dd HH:mm:ss, a day that exists)")
                   .arg(lineField(callTime));
    out << stored.value_or(QString()) << '\t' << tool.dateConversion(callTime).value_or(QString()) << '\n';
  }
  return Outcome::results(notes, callTimes.size());
}

// Each call time's stored form and row text; --now stands in for the current moment,
// read as a call time is (in the service's zone).
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {nowOption});
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (!given.options.contains(nowOption)) return writeRows(given.inputs, out);
  const std::optional<QDateTime> now = toolObject::sharedToolObject().callMoment(given.options.value(nowOption));
  if (!now) return Outcome::badArguments(QStringLiteral("--now needs a time as \"yyyy/MM/dd HH:mm:ss\""));
  FixedNow fixed(*now);
  platform::Environment::install(&fixed);
  Outcome outcome = writeRows(given.inputs, out);
  platform::Environment::install(nullptr);
  return outcome;
}

}  // namespace

const Subcommand callTimeCommand{"calltime", "[--now \"yyyy/MM/dd HH:mm:ss\"] TEXT...", &run,
                                 NIVORA_TOOL_EMPTY_RESULTS};

}  // namespace tool
