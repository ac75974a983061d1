#include "platform/settings/UserDefaultsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <optional>

namespace platform {
namespace {

const QString kBool = QStringLiteral("bool");
const QString kInteger = QStringLiteral("integer");
const QString kString = QStringLiteral("string");
const QString kStrings = QStringLiteral("strings");
const QString kBytes = QStringLiteral("bytes");

QJsonObject encode(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return {{kBool, value.toBool()}};
    case QMetaType::QStringList:
      return {{kStrings, QJsonArray::fromStringList(value.toStringList())}};
    case QMetaType::QByteArray:
      return {{kBytes, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QString:
      return {{kString, value.toString()}};
    default:
      // As text: a JSON number would lose 64-bit precision.
      return {{kInteger, QString::number(value.toLongLong())}};
  }
}

// One value of exactly one known kind, in the JSON type that kind is written with.
std::optional<QVariant> decode(const QJsonValue& value) {
  if (!value.isObject() || value.toObject().size() != 1) return std::nullopt;
  const QJsonObject entry = value.toObject();
  const QString kind = entry.begin().key();
  const QJsonValue content = entry.begin().value();
  if (kind == kBool && content.isBool()) return QVariant(content.toBool());
  if (kind == kString && content.isString()) return QVariant(content.toString());
  if (kind == kInteger && content.isString()) {
    bool ok = false;
    const qint64 number = content.toString().toLongLong(&ok);
    if (ok) return QVariant(number);
  }
  if (kind == kStrings && content.isArray()) {
    QStringList list;
    for (const QJsonValue& item : content.toArray()) {
      if (!item.isString()) return std::nullopt;
      list << item.toString();
    }
    return QVariant(list);
  }
  if (kind == kBytes && content.isString()) {
    const auto bytes =
        QByteArray::fromBase64Encoding(content.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (bytes) return QVariant(*bytes);
  }
  return std::nullopt;
}

}  // namespace

UserDefaultsFile UserDefaultsFile::read(const QByteArray& text) {
  UserDefaultsFile file;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return file;
  file.readable = true;
  const QJsonObject root = document.object();
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (const std::optional<QVariant> value = decode(it.value()))
      file.values.insert(it.key(), *value);
    else
      file.unreadable.insert(it.key(), it.value());
  }
  return file;
}

QByteArray UserDefaultsFile::write(const QVariantMap& values) {
  QJsonObject root;
  for (auto it = values.begin(); it != values.end(); ++it) root.insert(it.key(), encode(it.value()));
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace platform
