#include "MakerParameters.h"

#include "promotion/MyLib_Secret.h"

namespace services {
namespace {

std::optional<QMap<QString, QString>> splitInOrder(QString rest, const QStringList& names) {
  QMap<QString, QString> values;
  for (qsizetype i = names.size() - 1; i >= 1; --i) {
    const QString marker = u'&' + names.at(i) + u'=';
    const qsizetype at = rest.lastIndexOf(marker);
    if (at < 0) return std::nullopt;
    values.insert(names.at(i), rest.mid(at + marker.size()));
    rest.truncate(at);
  }
  const QString first = names.value(0) + u'=';
  if (!rest.startsWith(first)) return std::nullopt;
  values.insert(names.value(0), rest.mid(first.size()));
  return values;
}

std::optional<QMap<QString, QString>> splitAnyOrder(const QString& query, const QStringList& names) {
  QMap<QString, QString> values;
  for (const QString& pair : query.split(u'&')) {
    const qsizetype equals = pair.indexOf(u'=');
    const QString name = equals < 0 ? pair : pair.left(equals);
    if (names.contains(name) && !values.contains(name))
      values.insert(name, equals < 0 ? QString() : pair.mid(equals + 1));
  }
  for (const QString& name : names)
    if (!values.contains(name)) return std::nullopt;
  return values;
}

}  // namespace

std::optional<QMap<QString, QString>> readMakerParameters(Exchange& exchange, const QStringList& names,
                                                          const QStringList& scrambled) {
  const QString query = QString::fromUtf8(exchange.rawQuery);
  std::optional<QMap<QString, QString>> values = splitInOrder(query, names);
  if (!values) values = splitAnyOrder(query, names);
  if (!values) {
    // Logged as far as it can be read, so the missing name shows.
    for (const QString& pair : query.split(u'&', Qt::SkipEmptyParts)) {
      const qsizetype equals = pair.indexOf(u'=');
      exchange.parameters[(equals < 0 ? pair : pair.left(equals)).toStdString()] =
          equals < 0 ? std::string() : pair.mid(equals + 1).toStdString();
    }
    return std::nullopt;
  }
  bool allUnscrambled = true;
  for (const QString& name : names) {
    const QString value = values->value(name);
    exchange.parameters[name.toStdString()] = value.toStdString();
    if (!scrambled.contains(name)) continue;
    const std::optional<QString> plain = MyLib_Secret::DecodeString(value);
    exchange.decoded[name.toStdString()] = plain ? nlohmann::json(plain->toStdString()) : nlohmann::json(nullptr);
    if (plain)
      values->insert(name, *plain);
    else
      allUnscrambled = false;
  }
  if (!allUnscrambled) return std::nullopt;
  return values;
}

}  // namespace services
