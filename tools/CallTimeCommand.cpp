#include "Arguments.h"
#include "Subcommands.h"
#include "platform/Environment.h"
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

void writeRows(const QStringList& callTimes, QTextStream& out) {
  const toolObject& tool = toolObject::sharedToolObject();
  for (const QString& callTime : callTimes)
    out << tool.formattingDate(callTime).value_or(QString()) << '\t' << tool.dateConversion(callTime).value_or(QString())
        << '\n';
}

// Each call time's stored form and row text; --now stands in for the current moment,
// read as a call time is (in the service's zone).
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {nowOption});
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (!given.options.contains(nowOption)) {
    writeRows(given.inputs, out);
    return Outcome::done();
  }
  const std::optional<QDateTime> now = toolObject::sharedToolObject().callMoment(given.options.value(nowOption));
  if (!now) return Outcome::badArguments(QStringLiteral("--now needs a time as \"yyyy/MM/dd HH:mm:ss\""));
  FixedNow fixed(*now);
  platform::Environment::install(&fixed);
  writeRows(given.inputs, out);
  platform::Environment::install(nullptr);
  return Outcome::done();
}

}  // namespace

const Subcommand callTimeCommand{"calltime", "[--now \"yyyy/MM/dd HH:mm:ss\"] TEXT...", &run};

}  // namespace tool
