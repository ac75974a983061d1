#include "Arguments.h"

namespace tool {

std::variant<Arguments, QString> readArguments(const QStringList& arguments, const QStringList& known) {
  Arguments read;
  qsizetype i = 0;
  for (; i < arguments.size() && arguments.at(i).startsWith(QLatin1String("--")); ++i) {
    const QString& name = arguments.at(i);
    if (name == QLatin1String("--")) {
      ++i;
      break;
    }
    if (!known.contains(name)) return QStringLiteral("unknown option %1").arg(name);
    if (i + 1 >= arguments.size()) return QStringLiteral("%1 needs a value").arg(name);
    read.options.insert(name, arguments.at(++i));
  }
  read.inputs = arguments.mid(i);
  if (read.inputs.isEmpty()) return QStringLiteral("nothing to do: no input given");
  return read;
}

}  // namespace tool
